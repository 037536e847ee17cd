// gdi32: device contexts, pens, brushes, fonts, bitmaps, shapes, pixels, text, blits.
#pragma once

#include "win32/base.h"

// Declares the C interface of GDI drawing, where a device context (HDC) holds the state that the
// drawing calls read: selected objects, colours, modes, mapping, clipping, current position and
// path. Objects are made by the Create calls, put to use with SelectObject, which hands back the
// one they displace, and freed with DeleteObject after that earlier one is selected again. The
// structures describe objects and pixel data in memory, and several end in a one-element array
// that stands for a longer run. Coordinates are mostly logical units, which the world transform,
// window and viewport turn into device units.
W32_BEGIN_EXTERN_C

// Failure values of the calls that return a count or a handle.
#define GDI_ERROR 0xFFFFFFFFL
#define HGDI_ERROR ((HANDLE)(LONG_PTR)-1)

// Object types (GetObjectType).
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_METADC 4
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_METAFILE 9
#define OBJ_MEMDC 10
#define OBJ_EXTPEN 11

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
#define DC_BRUSH 18
#define DC_PEN 19

// Pen styles.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_USERSTYLE 7
#define PS_ALTERNATE 8
#define PS_STYLE_MASK 0x0000000F
// ExtCreatePen: end caps, joins and the pen's type.
#define PS_ENDCAP_ROUND 0x00000000
#define PS_ENDCAP_SQUARE 0x00000100
#define PS_ENDCAP_FLAT 0x00000200
#define PS_ENDCAP_MASK 0x00000F00
#define PS_JOIN_ROUND 0x00000000
#define PS_JOIN_BEVEL 0x00001000
#define PS_JOIN_MITER 0x00002000
#define PS_JOIN_MASK 0x0000F000
#define PS_COSMETIC 0x00000000
#define PS_GEOMETRIC 0x00010000
#define PS_TYPE_MASK 0x000F0000

// Brush styles (LOGBRUSH lbStyle).
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_INDEXED 4
#define BS_DIBPATTERN 5
#define BS_DIBPATTERNPT 6
#define BS_PATTERN8X8 7
#define BS_DIBPATTERN8X8 8

// Hatch styles (CreateHatchBrush, LOGBRUSH lbHatch of BS_HATCHED).
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// Binary raster operations (SetROP2).
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// Ternary raster operations (BitBlt, PatBlt).
#define SRCCOPY 0x00CC0020
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define SRCERASE 0x00440328
#define NOTSRCCOPY 0x00330008
#define NOTSRCERASE 0x001100A6
#define MERGECOPY 0x00C000CA
#define MERGEPAINT 0x00BB0226
#define PATCOPY 0x00F00021
#define PATPAINT 0x00FB0A09
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

// Stretching modes (SetStretchBltMode).
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

// MaskBlt: a foreground and a background raster operation in one value.
#define MAKEROP4(fore, back) ((DWORD)((((back) << 8) & 0xFF000000) | (fore)))

// Mapping modes (SetMapMode).
#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8
#define MM_MIN MM_TEXT
#define MM_MAX MM_ANISOTROPIC

// Graphics modes (SetGraphicsMode) and ModifyWorldTransform's modes.
#define GM_COMPATIBLE 1
#define GM_ADVANCED 2
#define MWT_IDENTITY 1
#define MWT_LEFTMULTIPLY 2
#define MWT_RIGHTMULTIPLY 3

// Background modes.
#define TRANSPARENT 1
#define OPAQUE 2

// Text alignment.
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define TA_RTLREADING 256

// ExtTextOutA options.
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// Bitmaps.
#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2
#define BI_BITFIELDS 3
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

// Fonts.
#define LF_FACESIZE 32
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define NONANTIALIASED_QUALITY 3
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50
// Set in tmPitchAndFamily when the font is NOT fixed pitch (the documented quirk).
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

// GetDeviceCaps indices.
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMMARKERS 20
#define NUMFONTS 22
#define NUMCOLORS 24
#define PDEVICESIZE 26
#define CURVECAPS 28
#define LINECAPS 30
#define POLYGONALCAPS 32
#define TEXTCAPS 34
#define CLIPCAPS 36
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define SCALINGFACTORX 114
#define SCALINGFACTORY 115
#define VREFRESH 116
#define DESKTOPVERTRES 117
#define DESKTOPHORZRES 118
#define BLTALIGNMENT 119
#define SHADEBLENDCAPS 120
#define COLORMGMTCAPS 121

// Device technologies (TECHNOLOGY).
#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define DT_RASCAMERA 3
#define DT_CHARSTREAM 4
#define DT_METAFILE 5
#define DT_DISPFILE 6

// Curve capabilities (CURVECAPS).
#define CC_NONE 0
#define CC_CIRCLES 1
#define CC_PIE 2
#define CC_CHORD 4
#define CC_ELLIPSES 8
#define CC_WIDE 16
#define CC_STYLED 32
#define CC_WIDESTYLED 64
#define CC_INTERIORS 128
#define CC_ROUNDRECT 256

// Line capabilities (LINECAPS).
#define LC_NONE 0
#define LC_POLYLINE 2
#define LC_MARKER 4
#define LC_POLYMARKER 8
#define LC_WIDE 16
#define LC_STYLED 32
#define LC_WIDESTYLED 64
#define LC_INTERIORS 128

// Polygon capabilities (POLYGONALCAPS).
#define PC_NONE 0
#define PC_POLYGON 1
#define PC_RECTANGLE 2
#define PC_WINDPOLYGON 4
#define PC_TRAPEZOID 4
#define PC_SCANLINE 8
#define PC_WIDE 16
#define PC_STYLED 32
#define PC_WIDESTYLED 64
#define PC_INTERIORS 128
#define PC_POLYPOLYGON 256
#define PC_PATHS 512

// Text capabilities (TEXTCAPS).
#define TC_OP_CHARACTER 0x00000001
#define TC_OP_STROKE 0x00000002
#define TC_CP_STROKE 0x00000004
#define TC_CR_90 0x00000008
#define TC_CR_ANY 0x00000010
#define TC_SF_X_YINDEP 0x00000020
#define TC_SA_DOUBLE 0x00000040
#define TC_SA_INTEGER 0x00000080
#define TC_SA_CONTIN 0x00000100
#define TC_EA_DOUBLE 0x00000200
#define TC_IA_ABLE 0x00000400
#define TC_UA_ABLE 0x00000800
#define TC_SO_ABLE 0x00001000
#define TC_RA_ABLE 0x00002000
#define TC_VA_ABLE 0x00004000
#define TC_RESERVED 0x00008000
#define TC_SCROLLBLT 0x00010000

// Clipping capabilities (CLIPCAPS).
#define CP_NONE 0
#define CP_RECTANGLE 1
#define CP_REGION 2

// Raster capabilities (RASTERCAPS).
#define RC_NONE 0
#define RC_BITBLT 1
#define RC_BANDING 2
#define RC_SCALING 4
#define RC_BITMAP64 8
#define RC_GDI20_OUTPUT 0x0010
#define RC_GDI20_STATE 0x0020
#define RC_SAVEBITMAP 0x0040
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_BIGFONT 0x0400
#define RC_STRETCHBLT 0x0800
#define RC_FLOODFILL 0x1000
#define RC_STRETCHDIB 0x2000
#define RC_OP_DX_OUTPUT 0x4000
#define RC_DEVBITS 0x8000

// Blending capabilities (SHADEBLENDCAPS) and colour management (COLORMGMTCAPS).
#define SB_NONE 0x00000000
#define SB_CONST_ALPHA 0x00000001
#define SB_PIXEL_ALPHA 0x00000002
#define SB_PREMULT_ALPHA 0x00000004
#define SB_GRAD_RECT 0x00000010
#define SB_GRAD_TRI 0x00000020
#define CM_NONE 0x00000000
#define CM_DEVICE_ICM 0x00000001
#define CM_GAMMA_RAMP 0x00000002
#define CM_CMYK_COLOR 0x00000004

// Polygon fill modes (CreatePolygonRgn).
#define ALTERNATE 1
#define WINDING 2

// Region data (GetRegionData, ExtCreateRegion).
#define RDH_RECTANGLES 1

// Region results (GetClipBox, IntersectClipRect).
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

typedef struct tagLOGBRUSH {
  // Decides how the other two members are read: BS_SOLID takes lbColor alone, BS_HATCHED adds an
  // HS_ value from lbHatch, and BS_NULL ignores both.
  UINT lbStyle;
  COLORREF lbColor;
  // Pointer-sized because for BS_PATTERN it carries an HBITMAP and for BS_DIBPATTERNPT a pointer
  // to a packed DIB, not just a small hatch number.
  ULONG_PTR lbHatch;
} LOGBRUSH, *LPLOGBRUSH;

typedef struct tagLOGPEN {
  UINT lopnStyle;
  // Only x counts as the width; y is ignored.
  POINT lopnWidth;
  COLORREF lopnColor;
} LOGPEN, *LPLOGPEN;

// Variable in length: elpStyleEntry really runs for elpNumEntries items, so the size has to be
// asked of GetObjectA with a null buffer before allocating. With a 4-byte ULONG_PTR the entries
// start at offset 24, and three of them make 24 + 3 * 4 = 36 bytes.
typedef struct tagEXTLOGPEN {
  DWORD elpPenStyle;
  DWORD elpWidth;
  UINT elpBrushStyle;
  COLORREF elpColor;
  ULONG_PTR elpHatch;
  DWORD elpNumEntries;
  DWORD elpStyleEntry[1];
} EXTLOGPEN, *PEXTLOGPEN;

typedef struct tagLOGFONTA {
  // The sign selects the measure: a positive value is the cell height, a negative one the
  // character height without internal leading, and 0 asks for a default. A 12-point font at 96
  // dots per inch is -(12 * 96 / 72) = -16.
  LONG lfHeight;
  LONG lfWidth;
  // In tenths of a degree, counterclockwise from the x axis, so 900 is text running straight up.
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  // Pitch in the two low bits, family in the high four: FIXED_PITCH | FF_MODERN is 0x31.
  BYTE lfPitchAndFamily;
  // The terminating null has to fit too, which leaves 31 characters for the name.
  CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, *LPLOGFONTA;
// Five LONGs, eight BYTEs and the name: 20 + 8 + 32 = 60. The check fails if LONG follows an
// 8-byte C long, which would give 80.
W32_STATIC_ASSERT(sizeof(LOGFONTA) == 60, "LOGFONTA is 60 bytes");

typedef struct tagTEXTMETRICA {
  // The cell height is tmAscent + tmDescent. Internal leading lies inside it, so a height of 16
  // with internal leading 3 leaves a character height of 13. External leading lies outside, and
  // the step from one row to the next is tmHeight + tmExternalLeading.
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  // The low four bits are TMPF_ flags and the high four an FF_ family: 0x27 is a swiss, TrueType,
  // vector font of variable pitch.
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
} TEXTMETRICA, *LPTEXTMETRICA;

// Character spacing (GetCharABCWidthsA).
typedef struct _ABC {
  // The advance of a character is abcA + abcB + abcC. The outer two are signed because a glyph may
  // reach over its neighbours: -1, 8 and 1 advance by 8. Since abcB is unsigned, the sum is
  // unsigned as well and needs a cast before it is compared with a negative number.
  int abcA;
  UINT abcB;
  int abcC;
} ABC, *LPABC;

// Font enumeration (EnumFontFamiliesA, EnumFontFamiliesExA, EnumFontsA).
#define LF_FULLFACESIZE 64
// Bits of the callback's fontType, to be tested with a mask. TRUETYPE_FONTTYPE has to be checked
// before lptm is cast to one of the longer metrics structures.
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004
// Style bits found in ntmFlags; bold and italic may be set together.
#define NTM_REGULAR 0x00000040
#define NTM_BOLD 0x00000020
#define NTM_ITALIC 0x00000001

// The LOGFONTA comes first, so the callback's lplf can be cast to this type to reach the full name
// and style.
typedef struct tagENUMLOGFONTA {
  LOGFONTA elfLogFont;
  BYTE elfFullName[LF_FULLFACESIZE];
  BYTE elfStyle[LF_FACESIZE];
} ENUMLOGFONTA, *LPENUMLOGFONTA;

// Matches ENUMLOGFONTA for its first 60 + 64 + 32 = 156 bytes and then adds the script name, so
// code that knows only the shorter form can still read it.
typedef struct tagENUMLOGFONTEXA {
  LOGFONTA elfLogFont;
  BYTE elfFullName[LF_FULLFACESIZE];
  BYTE elfStyle[LF_FACESIZE];
  BYTE elfScript[LF_FACESIZE];
} ENUMLOGFONTEXA, *LPENUMLOGFONTEXA;

// Repeats the members of TEXTMETRICA in the same order, which is what makes the cast from the
// callback's lptm work; a change to one must be made to the other. The common part ends at byte
// 53, and alignment puts ntmFlags at offset 56.
typedef struct tagNEWTEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  DWORD ntmFlags;
  // This and the next two members are in the font's design units, not in the logical units of the
  // tm members.
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
} NEWTEXTMETRICA, *LPNEWTEXTMETRICA;

typedef struct tagFONTSIGNATURE {
  // Bit sets spread over 32-bit words: bit n is in word n / 32 at position n % 32, so bit 33 is
  // bit 1 of fsUsb[1].
  DWORD fsUsb[4];
  DWORD fsCsb[2];
} FONTSIGNATURE, *LPFONTSIGNATURE;

// Begins with a NEWTEXTMETRICA, so the same pointer serves for both; the signature follows at
// offset 72.
typedef struct tagNEWTEXTMETRICEXA {
  NEWTEXTMETRICA ntmTm;
  FONTSIGNATURE ntmFontSig;
} NEWTEXTMETRICEXA;

// The callback of the enumerations: the font's logical font (an ENUMLOGFONTA, or an
// ENUMLOGFONTEXA for EnumFontFamiliesExA), its metrics (a NEWTEXTMETRICA or
// NEWTEXTMETRICEXA for TrueType fonts, a TEXTMETRICA otherwise) and its FontType.
// Zero stops the enumeration.
typedef int(CALLBACK* FONTENUMPROCA)(const LOGFONTA* lplf, const TEXTMETRICA* lptm, DWORD fontType, LPARAM lParam);

typedef struct tagBITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  // Bytes from one row to the next, padding included. Rows given to CreateBitmap are padded to 2
  // bytes and DIB rows to 4: ten pixels of 1 bit take 2 bytes in the first case and 4 in the
  // second.
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  // Filled by GetObjectA only for a DIB section; for a device-dependent bitmap it comes back null
  // and the pixels have to be fetched with a call such as GetDIBits.
  LPVOID bmBits;
} BITMAP, *LPBITMAP;

// Blue comes first, the reverse of COLORREF and PALETTEENTRY. Pure red is 0x000000FF as a
// COLORREF, but the bytes 00 00 FF 00 here, so copying one over the other swaps red and blue.
typedef struct tagRGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD;

typedef struct tagBITMAPINFOHEADER {
  // Has to be set by the caller before the header is passed on, since it tells which header layout
  // follows.
  DWORD biSize;
  LONG biWidth;
  // The sign gives the row order: positive means the bottom row is first in memory, negative means
  // the top row is first. Size calculations need the absolute value.
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  // With BI_BITFIELDS, three DWORD masks for red, green and blue stand where the colour table
  // would begin.
  DWORD biCompression;
  // May be 0 for BI_RGB. The size is then ((width * bits + 31) / 32) * 4 per row, times the rows:
  // 10 pixels of 24 bits give 271 / 32 = 8, so 32 bytes a row and 160 bytes for five rows.
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  // 0 means the full table for 8 bits or fewer, that is 1 << biBitCount entries.
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER;
W32_STATIC_ASSERT(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is 40 bytes");

// bmiColors stands for the whole colour table, so a 256-colour image needs 40 + 256 * 4 = 1064
// bytes, not sizeof(BITMAPINFO). With DIB_PAL_COLORS the table holds WORD palette indices instead
// of RGBQUADs.
typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO;

#pragma pack(push, 2)
// The 2-byte packing puts bfSize at offset 2, as in the file. Natural alignment would move it to 4
// and stretch the structure to 16 bytes, so reading a file straight into it would shift all later
// members.
typedef struct tagBITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  // Counted from the start of the file: 14 + 40 = 54 for a plain 24-bit image, and 14 + 40 + 1024
  // = 1078 with a full 256-entry table.
  DWORD bfOffBits;
} BITMAPFILEHEADER;
#pragma pack(pop)
W32_STATIC_ASSERT(sizeof(BITMAPFILEHEADER) == 14, "BITMAPFILEHEADER is 14 bytes");

typedef struct tagPALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
} PALETTEENTRY, *LPPALETTEENTRY;

// The entries follow the 4-byte head directly, so 256 colours take 4 + 256 * 4 = 1028 bytes.
// palNumEntries has to match what was allocated.
typedef struct tagLOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *LPLOGPALETTE;

// Palette entry flags (PALETTEENTRY peFlags).
#define PC_RESERVED 0x01
// Shares its prefix and value with the polygon capability PC_RECTANGLE; only the field being read
// tells them apart. With this flag the entry's low word is a hardware palette index, not a colour.
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

typedef struct _RGNDATAHEADER {
  // Size of this header alone, 32 bytes, without the rectangles.
  DWORD dwSize;
  DWORD iType;
  DWORD nCount;
  // Bytes taken by the rectangles: three RECTs give 3 * 16 = 48, and the whole block is 32 + 48 =
  // 80 bytes.
  DWORD nRgnSize;
  RECT rcBound;
} RGNDATAHEADER, *PRGNDATAHEADER;

typedef struct _RGNDATA {
  RGNDATAHEADER rdh;
  // First byte of nCount RECTs. GetRegionData with a null buffer returns the full size to
  // allocate.
  char Buffer[1];
} RGNDATA, *PRGNDATA, *LPRGNDATA;

// A world transform: x' = x * eM11 + y * eM21 + eDx, y' = x * eM12 + y * eM22 + eDy.
typedef struct tagXFORM {
  // For a quarter turn with eM11 = 0, eM12 = 1, eM21 = -1, eM22 = 0, eDx = 100 and eDy = 0, the
  // point (10, 20) goes to x' = -20 + 100 = 80 and y' = 10.
  FLOAT eM11;
  FLOAT eM12;
  FLOAT eM21;
  FLOAT eM22;
  FLOAT eDx;
  FLOAT eDy;
} XFORM, *LPXFORM;

// Device modes are not taken: CreateDCA and CreateICA accept a null one only.
typedef struct _devicemodeA DEVMODEA;

typedef struct tagDIBSECTION {
  // Comes first so that GetObjectA can fill just this part when it is given sizeof(BITMAP), and
  // the whole when given sizeof(DIBSECTION).
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
} DIBSECTION, *LPDIBSECTION;

// Objects.
HGDIOBJ GetStockObject(int i);
// A width of 0 draws one pixel wide whatever the mapping. The dash and dot styles hold only up to
// one device unit; wider pens come out solid.
HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* plpen);
// A cosmetic pen needs width 1 and a solid brush. cStyle and pstyle describe the dashes and gaps
// of PS_USERSTYLE; with other styles they are 0 and null.
HPEN ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH* plbrush, DWORD cStyle, const DWORD* pstyle);
// Limits miter length over line width, which is 1 / sin(angle / 2): a 60 degree corner gives 2.
// Beyond the limit the corner is drawn as a bevel.
BOOL SetMiterLimit(HDC hdc, FLOAT limit, PFLOAT old);
BOOL GetMiterLimit(HDC hdc, PFLOAT plimit);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush);
HBRUSH CreateHatchBrush(int iHatch, COLORREF color);
// The brush and the bitmap have separate lifetimes: deleting the brush leaves the bitmap for its
// creator to delete.
HBRUSH CreatePatternBrush(HBITMAP hbm);
// Header, colour table and pixels have to lie in one contiguous block, because only its start is
// passed.
HBRUSH CreateDIBPatternBrushPt(const void* lpPackedDIB, UINT iUsage);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL GetBrushOrgEx(HDC hdc, LPPOINT lppt);
HFONT CreateFontIndirectA(const LOGFONTA* lplf);
HFONT CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                  DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                  DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName);
// Keep the returned object and select it back before deleting the new one. For a region the result
// is a complexity code instead of a handle. A bitmap fits only memory contexts, and one at a time.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
// Not for an object still selected into a context, and not for contexts themselves, which go to
// DeleteDC.
BOOL DeleteObject(HGDIOBJ ho);
// The result is the number of bytes stored, or the size needed when pv is null. c has to fit the
// type of object that h names.
int GetObjectA(HGDIOBJ h, int c, LPVOID pv);
DWORD GetObjectType(HGDIOBJ h);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);

// Device contexts.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
// A positive number names a saved level, a negative one counts back from the top, so -1 is the
// latest. Levels above the restored one are lost: after three saves, restoring 1 discards 2 and 3
// as well.
BOOL RestoreDC(HDC hdc, int nSavedDC);
int GetDeviceCaps(HDC hdc, int index);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
// A code minus 1 is a truth table over pen and destination, with bit (pen * 2 + destination) as
// the result. R2_XORPEN is 7 - 1 = 0110 and R2_COPYPEN is 13 - 1 = 1100.
int SetROP2(HDC hdc, int rop2);
int GetROP2(HDC hdc);
// The values overlap, so mask before comparing: TA_CENTER (6) contains TA_RIGHT (2), and
// TA_BASELINE (24) contains TA_BOTTOM (8).
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
// Shows only while the stock DC_BRUSH is selected; DC_PEN and SetDCPenColor pair up the same way.
COLORREF SetDCBrushColor(HDC hdc, COLORREF color);
COLORREF SetDCPenColor(HDC hdc, COLORREF color);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppoint);
BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);

// Coordinate spaces.
int SetMapMode(HDC hdc, int iMode);
int GetMapMode(HDC hdc);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppoint);
BOOL OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
// Takes effect only in MM_ISOTROPIC and MM_ANISOTROPIC. A logical x maps to (x - window origin) *
// viewport extent / window extent + viewport origin: with origins 10 and 5 and extents 100 and
// 200, x = 30 becomes 20 * 200 / 100 + 5 = 45.
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz);
BOOL GetWindowExtEx(HDC hdc, LPSIZE lpsize);
// Each extent is multiplied before it is divided, so 100 scaled by 3 / 2 gives 150. Neither
// divisor may be 0.
BOOL ScaleWindowExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE lpsz);
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE lpsz);
BOOL GetViewportExtEx(HDC hdc, LPSIZE lpsize);
BOOL ScaleViewportExtEx(HDC hdc, int xn, int dx, int yn, int yd, LPSIZE lpsz);
// Converts the c points in place, overwriting the caller's array.
BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c);
BOOL DPtoLP(HDC hdc, LPPOINT lppt, int c);
int SetGraphicsMode(HDC hdc, int iMode);
int GetGraphicsMode(HDC hdc);
// Needs GM_ADVANCED set first through SetGraphicsMode, and the transform has to be back at
// identity before the mode can return to GM_COMPATIBLE.
BOOL SetWorldTransform(HDC hdc, const XFORM* lpxf);
// MWT_LEFTMULTIPLY applies lpxf before the current transform and MWT_RIGHTMULTIPLY after it;
// MWT_IDENTITY resets and ignores lpxf.
BOOL ModifyWorldTransform(HDC hdc, const XFORM* lpxf, DWORD mode);
BOOL GetWorldTransform(HDC hdc, LPXFORM lpxf);
// lpxf1 acts first. Doubling and then moving by 10 takes x = 5 to 20, while the opposite order
// gives 30.
BOOL CombineTransform(LPXFORM lpxfOut, const XFORM* lpxf1, const XFORM* lpxf2);

// Can only shrink the clipping area. The result is a region code, so ERROR (0) is failure and
// NULLREGION (1) means nothing is left to draw on.
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int GetClipBox(HDC hdc, LPRECT lprect);
// Works on a copy, so the caller still owns hrgn and must delete it. The region is in device
// units, and null removes the clipping.
int SelectClipRgn(HDC hdc, HRGN hrgn);
int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode);
int OffsetClipRgn(HDC hdc, int x, int y);
// hrgn must be an existing region to receive the copy. 1 means it was filled, 0 that no clipping
// region is set, and -1 failure.
int GetClipRgn(HDC hdc, HRGN hrgn);
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const RECT* lprect);

// Regions.
HRGN CreateRectRgn(int x1, int y1, int x2, int y2);
HRGN CreateRectRgnIndirect(const RECT* lprect);
HRGN CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h);
HRGN CreateEllipticRgn(int x1, int y1, int x2, int y2);
HRGN CreateEllipticRgnIndirect(const RECT* lprect);
HRGN CreatePolygonRgn(const POINT* pptl, int cPoint, int iMode);
HRGN CreatePolyPolygonRgn(const POINT* pptl, const INT* pc, int cPoly, int iMode);
// hrgnDst has to exist beforehand, and its old content is replaced; it may also be one of the
// sources. RGN_COPY reads hrgnSrc1 only.
int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);
int OffsetRgn(HRGN hrgn, int x, int y);
BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2);
BOOL PtInRegion(HRGN hrgn, int x, int y);
BOOL RectInRegion(HRGN hrgn, const RECT* lprect);
int GetRgnBox(HRGN hrgn, LPRECT lprc);
BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom);
DWORD GetRegionData(HRGN hrgn, DWORD nCount, LPRGNDATA lpRgnData);
HRGN ExtCreateRegion(const XFORM* lpx, DWORD nCount, const RGNDATA* lpData);
BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr);
BOOL FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int w, int h);
BOOL PaintRgn(HDC hdc, HRGN hrgn);
BOOL InvertRgn(HDC hdc, HRGN hrgn);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT lppt);
BOOL GetDCOrgEx(HDC hdc, LPPOINT lppt);
// Drawing may be batched, so this has to run before the program touches a DIB section's pixels
// through its own pointer.
BOOL GdiFlush(void);
HDC CreateDCA(LPCSTR pwszDriver, LPCSTR pwszDevice, LPCSTR pszPort, const DEVMODEA* pdm);
HDC CreateICA(LPCSTR pszDriver, LPCSTR pszDevice, LPCSTR pszPort, const DEVMODEA* pdm);

// Palettes.
HPALETTE CreatePalette(const LOGPALETTE* plpal);
// Palettes are selected here and not with SelectObject; RealizePalette then maps the entries to
// the device.
HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd);
UINT RealizePalette(HDC hdc);
UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries);
UINT SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, const PALETTEENTRY* pPalEntries);
UINT GetNearestPaletteIndex(HPALETTE h, COLORREF color);
COLORREF GetNearestColor(HDC hdc, COLORREF color);

// Bitmaps.
HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits);
HBITMAP CreateBitmapIndirect(const BITMAP* pbm);
// The format follows the bitmap selected in hdc. A fresh memory context holds a 1 by 1 monochrome
// bitmap, so passing it here yields a monochrome result; pass the original device's context for
// colour.
HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
#define CBM_INIT 0x04L
// pjBits and pbmi are read only when flInit has CBM_INIT; otherwise the pixels start undefined.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits, const BITMAPINFO* pbmi,
                       UINT iUsage);
LONG GetBitmapBits(HBITMAP hbit, LONG cb, LPVOID lpvBits);
LONG SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pvBits);
BOOL GetBitmapDimensionEx(HBITMAP hbit, LPSIZE lpsize);
BOOL SetBitmapDimensionEx(HBITMAP hbm, int w, int h, LPSIZE lpsz);
// Stores the address of the pixels in ppvBits. With a null hSection that memory belongs to the
// bitmap and goes away with DeleteObject.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection, DWORD offset);
// With a null lpvBits it fills in the header instead of copying rows. The bitmap must not be
// selected into a context during the call.
int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi, UINT usage);
int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits, const BITMAPINFO* lpbmi, UINT usage);
int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT startScan, UINT cLines,
                      const void* lpvBits, const BITMAPINFO* lpbmi, UINT colorUse);
BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop);
// Has no source, so only codes that combine brush and destination fit, such as PATCOPY, PATINVERT,
// DSTINVERT, BLACKNESS and WHITENESS.
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
// After choosing HALFTONE, call SetBrushOrgEx, or brush patterns may be misaligned.
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
// Mask bits of 1 use the foreground operation and bits of 0 the background one. MAKEROP4(SRCCOPY,
// PATCOPY) keeps the top byte of 0x00F00021 << 8 and gives 0xF0CC0020.
BOOL MaskBlt(HDC hdcDest, int xDest, int yDest, int width, int height, HDC hdcSrc, int xSrc, int ySrc, HBITMAP hbmMask,
             int xMask, int yMask, DWORD rop);
int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop);

// Shapes and pixels.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
// Leaves out the end point but moves the current position there, so joined segments do not draw
// the shared pixel twice.
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* apt, int cpt);
// Closes the figure from the last point to the first and fills it, which Polyline does not.
BOOL Polygon(HDC hdc, const POINT* apt, int cpt);
// apt holds the polygons end to end and asz the point count of each: counts 3 and 4 need seven
// points.
BOOL PolyPolygon(HDC hdc, const POINT* apt, const INT* asz, int csz);
BOOL PolylineTo(HDC hdc, const POINT* apt, DWORD cpt);
BOOL PolyPolyline(HDC hdc, const POINT* apt, const DWORD* asz, DWORD csz);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);

// Arcs, chords and pies.
#define AD_COUNTERCLOCKWISE 1
#define AD_CLOCKWISE 2
BOOL Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
BOOL ArcTo(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2);
// Angles are in degrees, counterclockwise from the x axis, and a line from the current position to
// the start of the arc is drawn too.
BOOL AngleArc(HDC hdc, int x, int y, DWORD r, FLOAT startAngle, FLOAT sweepAngle);
BOOL Chord(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2);
int SetArcDirection(HDC hdc, int dir);
int GetArcDirection(HDC hdc);

// Bezier curves: a start point (PolyBezier) or the current position (PolyBezierTo),
// then a control point, a control point and an end point for each curve.
BOOL PolyBezier(HDC hdc, const POINT* apt, DWORD cpt);
// n curves take 3n points here and 3n + 1 in PolyBezier, which also needs the start: two curves
// are 6 points against 7.
BOOL PolyBezierTo(HDC hdc, const POINT* apt, DWORD cpt);

// Paths. The vertex types of GetPath.
#define PT_CLOSEFIGURE 0x01
// Remove PT_CLOSEFIGURE, then compare for equality: PT_MOVETO (6) has the bits of both PT_LINETO
// (2) and PT_BEZIERTO (4), so a bit test would take a move for a line.
#define PT_LINETO 0x02
#define PT_BEZIERTO 0x04
#define PT_MOVETO 0x06
BOOL BeginPath(HDC hdc);
BOOL EndPath(HDC hdc);
BOOL AbortPath(HDC hdc);
BOOL CloseFigure(HDC hdc);
// Needs a path finished by EndPath and uses it up, as FillPath does; to get both outline and
// interior call StrokeAndFillPath once.
BOOL StrokePath(HDC hdc);
BOOL FillPath(HDC hdc);
BOOL StrokeAndFillPath(HDC hdc);
BOOL SelectClipPath(HDC hdc, int mode);
HRGN PathToRegion(HDC hdc);
BOOL FlattenPath(HDC hdc);
// With cpt 0 it returns the number of points to allocate for; -1 is failure, also when the buffers
// are too small.
int GetPath(HDC hdc, LPPOINT apt, LPBYTE aj, int cpt);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);

// Text.
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c);
// lpDx, when given, holds the distance from each character's origin to the next and replaces the
// font's own advances.
BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c, const INT* lpDx);
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl);
BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm);
int GetTextFaceA(HDC hdc, int c, LPSTR lpName);
// lpnFit receives how many characters fit in nMaxExtent and lpnDx the running widths, while lpSize
// measures the full string.
BOOL GetTextExtentExPointA(HDC hdc, LPCSTR lpszString, int cchString, int nMaxExtent, LPINT lpnFit, LPINT lpnDx,
                           LPSIZE lpSize);
// Both ends of the range count, so lpBuffer needs iLast - iFirst + 1 entries: 32 to 126 fills 95.
BOOL GetCharWidthA(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer);
BOOL GetCharWidth32A(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer);
BOOL GetCharABCWidthsA(HDC hdc, UINT wFirst, UINT wLast, LPABC lpABC);
// Failure of both: 0x80000000.
int SetTextCharacterExtra(HDC hdc, int extra);
int GetTextCharacterExtra(HDC hdc);
// Spreads extra over count break characters in the text drawn next; a call with 0 and 0 clears the
// leftover rounding error.
BOOL SetTextJustification(HDC hdc, int extra, int count);
// The window system's tabbed text calls, built on the text layout here: the height in
// the high word of the result and the width in the low word, logical units; 0 on
// failure.
LONG TabbedTextOutA(HDC hdc, int x, int y, LPCSTR lpString, int chCount, int nTabPositions,
                    const INT* lpnTabStopPositions, int nTabOrigin);
// A result of 0x00100050 is a height of 16 and a width of 80.
DWORD GetTabbedTextExtentA(HDC hdc, LPCSTR lpString, int chCount, int nTabPositions, const INT* lpnTabStopPositions);
int EnumFontFamiliesA(HDC hdc, LPCSTR lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam);
int EnumFontFamiliesExA(HDC hdc, LPLOGFONTA lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam, DWORD dwFlags);
int EnumFontsA(HDC hdc, LPCSTR lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam);

W32_END_EXTERN_C
