// comctl32: the common controls and their messages, plus the rich edit class name.
#pragma once

#include "win32/base.h"
#include "win32/user.h"

// Declares the constants and memory layouts through which a program and the control windows talk;
// nothing here executes. A program registers classes with an initialisation call, creates a window
// by class name, then sends messages whose parameters are plain or packed integers or pointers to
// the request structures. Controls report back through notification structures that begin with an
// NMHDR, its code telling which larger structure surrounds it. Many message numbers and flag bits
// are reused between controls, so a constant has meaning only together with the class of the
// window it is sent to.
typedef struct tagINITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;

#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_BAR_CLASSES 0x00000004
#define ICC_TAB_CLASSES 0x00000008
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_PROGRESS_CLASS 0x00000020
#define ICC_HOTKEY_CLASS 0x00000040
#define ICC_ANIMATE_CLASS 0x00000080
// The union of the eight bits above, 0x01 through 0x80. The date and standard classes lie outside
// it and have to be asked for by their own bits.
#define ICC_WIN95_CLASSES 0x000000FF
#define ICC_DATE_CLASSES 0x00000100
#define ICC_STANDARD_CLASSES 0x00004000

void InitCommonControls(void);
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);
HWND CreateStatusWindowA(LONG style, LPCSTR lpszText, HWND hwndParent, UINT wID);

// Class names.
#define STATUSCLASSNAMEA "msctls_statusbar32"
#define WC_LISTVIEWA "SysListView32"
#define WC_HEADERA "SysHeader32"
#define PROGRESS_CLASSA "msctls_progress32"
#define WC_TABCONTROLA "SysTabControl32"
#define TOOLBARCLASSNAMEA "ToolbarWindow32"
#define TOOLTIPS_CLASSA "tooltips_class32"
#define TRACKBAR_CLASSA "msctls_trackbar32"
#define WC_TREEVIEWA "SysTreeView32"
#define UPDOWN_CLASSA "msctls_updown32"
#define DATETIMEPICK_CLASSA "SysDateTimePick32"
#define RICHEDIT_CLASSA "RichEdit20A"

// Common notifications.
#define NM_FIRST 0U
// Notification codes count down from zero as unsigned values, so this one is 0xFFFFFFFF and
// NM_CLICK is 0xFFFFFFFE. Each control's own codes start from a separate base further down, which
// keeps them distinct from these shared ones in NMHDR.code.
#define NM_OUTOFMEMORY ((UINT)-1)
#define NM_CLICK ((UINT)-2)
#define NM_DBLCLK ((UINT)-3)
#define NM_RETURN ((UINT)-4)
#define NM_RCLICK ((UINT)-5)
#define NM_RDBLCLK ((UINT)-6)
#define NM_SETFOCUS ((UINT)-7)
#define NM_KILLFOCUS ((UINT)-8)

// Common control styles and messages.
#define CCS_TOP 0x00000001L
#define CCS_NOMOVEY 0x00000002L
// Equals CCS_TOP | CCS_NOMOVEY, so a test of the CCS_TOP bit alone also succeeds for a
// bottom-aligned bar. Mask both bits and compare the whole value.
#define CCS_BOTTOM 0x00000003L
#define CCS_NORESIZE 0x00000004L
#define CCS_NOPARENTALIGN 0x00000008L
#define CCS_NODIVIDER 0x00000040L
#define CCM_FIRST 0x2000
#define CCM_SETBKCOLOR (CCM_FIRST + 1)

// Status bar.
#define SBARS_SIZEGRIP 0x0100
// Messages based on WM_USER are private to a window class. WM_USER + 1 is also PBM_SETRANGE,
// TB_ENABLEBUTTON and TTM_ACTIVATE, so one sent to the wrong kind of window is taken for another
// request.
#define SB_SETTEXTA (WM_USER + 1)
#define SB_GETTEXTA (WM_USER + 2)
#define SB_GETTEXTLENGTHA (WM_USER + 3)
#define SB_SETPARTS (WM_USER + 4)
#define SB_GETPARTS (WM_USER + 6)
#define SB_GETBORDERS (WM_USER + 7)
#define SB_SETMINHEIGHT (WM_USER + 8)
#define SB_SIMPLE (WM_USER + 9)
#define SB_GETRECT (WM_USER + 10)
// Drawing flags combined with the part index in the wParam of SB_SETTEXTA, the index taking the
// low byte: part 2 drawn raised is 0x0202.
#define SBT_NOBORDERS 0x0100
#define SBT_POPOUT 0x0200

// List view.
#define LVS_ICON 0x0000
#define LVS_REPORT 0x0001
#define LVS_SMALLICON 0x0002
#define LVS_LIST 0x0003
// The view is a two-bit number, not a set of flags: LVS_LIST (3) contains the bits of both
// LVS_REPORT and LVS_SMALLICON. Mask the style with this and compare for equality.
#define LVS_TYPEMASK 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_SORTASCENDING 0x0010
#define LVS_SORTDESCENDING 0x0020
#define LVS_EDITLABELS 0x0200
#define LVS_NOCOLUMNHEADER 0x4000
#define LVM_FIRST 0x1000
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_GETITEMA (LVM_FIRST + 5)
#define LVM_SETITEMA (LVM_FIRST + 6)
#define LVM_INSERTITEMA (LVM_FIRST + 7)
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_GETCOLUMNA (LVM_FIRST + 25)
#define LVM_SETCOLUMNA (LVM_FIRST + 26)
#define LVM_INSERTCOLUMNA (LVM_FIRST + 27)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_GETITEMTEXTA (LVM_FIRST + 45)
#define LVM_SETITEMTEXTA (LVM_FIRST + 46)
// The LVS_EX_ bits travel by this message; they are not window extended styles and mean something
// else if passed to CreateWindowExA.
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008
#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
#define LVS_EX_GRIDLINES 0x00000001
#define LVS_EX_FULLROWSELECT 0x00000020
#define LVN_FIRST ((UINT)-100)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)

// The item request of the list view: the nine members of its first form.
typedef struct tagLVITEMA {
  // Says which members take part in the request, as LVIF_ bits; a member whose bit is clear is not
  // to be relied on.
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  // Selects which bits of state are meant. To clear the selection, set LVIS_SELECTED here and
  // leave it clear in state.
  UINT stateMask;
  LPSTR pszText;
  // Size of the buffer at pszText when text is being fetched; it has no role when text is being
  // set.
  int cchTextMax;
  int iImage;
  LPARAM lParam;
} LVITEMA, *LPLVITEMA;

typedef struct tagLVCOLUMNA {
  UINT mask;
  int fmt;
  int cx;
  LPSTR pszText;
  int cchTextMax;
  int iSubItem;
} LVCOLUMNA, *LPLVCOLUMNA;

typedef struct tagNMLISTVIEW {
  // Has to stay the first member: WM_NOTIFY delivers an NMHDR pointer, which the receiver casts to
  // this type once it has checked the code.
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
} NMLISTVIEW, *LPNMLISTVIEW;

typedef struct tagNMITEMACTIVATE {
  // The first eight members repeat NMLISTVIEW in the same order, so a handler that reads only
  // those can treat this as one. Keep the two in step.
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
  UINT uKeyFlags;
} NMITEMACTIVATE, *LPNMITEMACTIVATE;

// Header.
#define HDS_HORZ 0x0000
#define HDS_BUTTONS 0x0002
#define HDM_FIRST 0x1200
#define HDM_GETITEMCOUNT (HDM_FIRST + 0)
#define HDM_INSERTITEMA (HDM_FIRST + 1)
#define HDM_DELETEITEM (HDM_FIRST + 2)
#define HDM_GETITEMA (HDM_FIRST + 3)
#define HDM_SETITEMA (HDM_FIRST + 4)
#define HDI_WIDTH 0x0001
// Same bit as HDI_WIDTH, since both refer to the single member cxy.
#define HDI_HEIGHT HDI_WIDTH
#define HDI_TEXT 0x0002
#define HDI_FORMAT 0x0004
#define HDI_LPARAM 0x0008
#define HDF_LEFT 0x0000
#define HDF_RIGHT 0x0001
#define HDF_CENTER 0x0002
#define HDF_STRING 0x4000
#define HDN_FIRST ((UINT)-300)
#define HDN_ITEMCLICKA (HDN_FIRST - 2)

typedef struct _HDITEMA {
  UINT mask;
  int cxy;
  LPSTR pszText;
  HBITMAP hbm;
  int cchTextMax;
  int fmt;
  LPARAM lParam;
} HDITEMA, *LPHDITEMA;

typedef struct tagNMHEADERA {
  NMHDR hdr;
  int iItem;
  int iButton;
  // A pointer, unlike the items embedded by value in NMTREEVIEWA.
  HDITEMA* pitem;
} NMHEADERA, *LPNMHEADERA;

// Progress bar.
#define PBS_SMOOTH 0x01
#define PBS_VERTICAL 0x04
// Packs both limits into lParam as 16-bit words, minimum low: 0 to 100 is MAKELPARAM(0, 100), or
// 0x00640000. Limits that do not fit in 16 bits need PBM_SETRANGE32, which gives each its own
// parameter.
#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETPOS (WM_USER + 2)
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETRANGE (WM_USER + 7)
#define PBM_GETPOS (WM_USER + 8)
#define PBM_SETBARCOLOR (WM_USER + 9)
#define PBM_SETBKCOLOR CCM_SETBKCOLOR

typedef struct {
  int iLow;
  int iHigh;
} PBRANGE, *PPBRANGE;

// Tab control.
#define TCS_FOCUSONBUTTONDOWN 0x1000
#define TCM_FIRST 0x1300
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_GETITEMA (TCM_FIRST + 5)
#define TCM_SETITEMA (TCM_FIRST + 6)
#define TCM_INSERTITEMA (TCM_FIRST + 7)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_SETCURSEL (TCM_FIRST + 12)
#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
// Not the 0x0004 of LVIF_PARAM and TVIF_PARAM; in those two sets 0x0008 means state, so the mask
// bits cannot be exchanged between controls.
#define TCIF_PARAM 0x0008
#define TCN_FIRST ((UINT)-550)
#define TCN_SELCHANGE (TCN_FIRST - 1)
// Arrives before the selection moves, and a TRUE answer keeps the current tab; TCN_SELCHANGE
// follows a completed change.
#define TCN_SELCHANGING (TCN_FIRST - 2)

typedef struct tagTCITEMA {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
} TCITEMA, *LPTCITEMA;

// Toolbar.
#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
// Enabled is a bit that must be set: a button added with a zero state is disabled.
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08
#define TBSTYLE_BUTTON 0x0000
#define TBSTYLE_SEP 0x0001
#define TBSTYLE_CHECK 0x0002
// A style of the toolbar window. At 0x0800 it would not fit the BYTE fsStyle of a button, unlike
// the three values above.
#define TBSTYLE_FLAT 0x0800
#define TB_ENABLEBUTTON (WM_USER + 1)
#define TB_CHECKBUTTON (WM_USER + 2)
#define TB_PRESSBUTTON (WM_USER + 3)
#define TB_ISBUTTONCHECKED (WM_USER + 10)
#define TB_ADDBITMAP (WM_USER + 19)
#define TB_ADDBUTTONSA (WM_USER + 20)
#define TB_INSERTBUTTONA (WM_USER + 21)
#define TB_DELETEBUTTON (WM_USER + 22)
#define TB_BUTTONCOUNT (WM_USER + 24)
#define TB_ADDSTRINGA (WM_USER + 28)
// Tells the toolbar the caller's sizeof(TBBUTTON), and has to be sent before buttons are added.
#define TB_BUTTONSTRUCTSIZE (WM_USER + 30)
#define TB_SETBUTTONSIZE (WM_USER + 31)
#define TB_AUTOSIZE (WM_USER + 33)

typedef struct _TBBUTTON {
  int iBitmap;
  int idCommand;
  BYTE fsState;
  BYTE fsStyle;
  // Fills the 10 bytes before it up to 16, the 8-byte boundary where dwData starts in a 64-bit
  // build; the whole structure is then 32 bytes.
  BYTE bReserved[6];
  DWORD_PTR dwData;
  INT_PTR iString;
} TBBUTTON, *PTBBUTTON, *LPTBBUTTON;

// Tooltip.
#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02
// Makes uId a window handle instead of a number chosen by the program, which is why that member is
// pointer-sized.
#define TTF_IDISHWND 0x0001
#define TTF_CENTERTIP 0x0002
#define TTF_SUBCLASS 0x0010
#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_ADDTOOLA (WM_USER + 4)
#define TTM_DELTOOLA (WM_USER + 5)
#define TTM_GETTEXTA (WM_USER + 11)
#define TTM_UPDATETIPTEXTA (WM_USER + 12)
#define TTM_GETTOOLCOUNT (WM_USER + 13)
#define TTM_POP (WM_USER + 28)

typedef struct tagTOOLINFOA {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;
  UINT_PTR uId;
  RECT rect;
  HINSTANCE hinst;
  LPSTR lpszText;
  LPARAM lParam;
} TOOLINFOA, *LPTOOLINFOA;

// Trackbar.
#define TBS_AUTOTICKS 0x0001
#define TBS_VERT 0x0002
#define TBS_HORZ 0x0000
#define TBS_NOTICKS 0x0010
#define TBS_FIXEDLENGTH 0x0040
#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_SETPOS (WM_USER + 5)
// Minimum in the low word of lParam, maximum in the high word, the reverse of UDM_SETRANGE.
#define TBM_SETRANGE (WM_USER + 6)
#define TBM_SETRANGEMIN (WM_USER + 7)
#define TBM_SETRANGEMAX (WM_USER + 8)
#define TBM_SETTICFREQ (WM_USER + 20)
#define TBM_SETPAGESIZE (WM_USER + 21)
#define TBM_GETPAGESIZE (WM_USER + 22)
#define TBM_SETLINESIZE (WM_USER + 23)
// From here to TB_ENDTRACK these are not messages, despite sharing a prefix with the toolbar's:
// they are the codes a trackbar puts in the low word of wParam in WM_HSCROLL or WM_VSCROLL to its
// parent.
#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8

// Tree view.
DECLARE_HANDLE(HTREEITEM);
#define TVS_HASBUTTONS 0x0001
#define TVS_HASLINES 0x0002
#define TVS_LINESATROOT 0x0004
#define TVS_SHOWSELALWAYS 0x0020
#define TV_FIRST 0x1100
#define TVM_INSERTITEMA (TV_FIRST + 0)
#define TVM_DELETEITEM (TV_FIRST + 1)
#define TVM_EXPAND (TV_FIRST + 2)
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_GETNEXTITEM (TV_FIRST + 10)
#define TVM_SELECTITEM (TV_FIRST + 11)
#define TVM_GETITEMA (TV_FIRST + 12)
#define TVM_SETITEMA (TV_FIRST + 13)
// Reserved values, not pointers to an item, so they may be compared but never dereferenced. The
// cast sign-extends, giving 0xFFFFFFFFFFFF0000 here in a 64-bit build. This one names a parent;
// the three below are positions for hInsertAfter.
#define TVI_ROOT ((HTREEITEM)(ULONG_PTR)-0x10000)
#define TVI_FIRST ((HTREEITEM)(ULONG_PTR)-0x0FFFF)
#define TVI_LAST ((HTREEITEM)(ULONG_PTR)-0x0FFFE)
#define TVI_SORT ((HTREEITEM)(ULONG_PTR)-0x0FFFD)
#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIF_CHILDREN 0x0040
#define TVIS_SELECTED 0x0002
#define TVIS_EXPANDED 0x0020
#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_CARET 0x0009
#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
// Has the bits of both collapse and expand, so compare the action as a number rather than testing
// bits.
#define TVE_TOGGLE 0x0003
#define TVN_FIRST ((UINT)-400)
#define TVN_SELCHANGEDA (TVN_FIRST - 2)
#define TVN_ITEMEXPANDEDA (TVN_FIRST - 6)

typedef struct tagTVITEMA {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
} TVITEMA, *LPTVITEMA;

typedef struct tagTVINSERTSTRUCTA {
  HTREEITEM hParent;
  HTREEITEM hInsertAfter;
  TVITEMA item;
} TVINSERTSTRUCTA, *LPTVINSERTSTRUCTA;

typedef struct tagNMTREEVIEWA {
  NMHDR hdr;
  UINT action;
  TVITEMA itemOld;
  TVITEMA itemNew;
  POINT ptDrag;
} NMTREEVIEWA, *LPNMTREEVIEWA;

// Up-down control.
#define UDS_WRAP 0x0001
#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004
#define UDS_ALIGNLEFT 0x0008
#define UDS_AUTOBUDDY 0x0010
#define UDS_ARROWKEYS 0x0020
#define UDS_HORZ 0x0040
#define UDS_NOTHOUSANDS 0x0080
// Maximum in the low word of lParam, minimum in the high word: 0 to 100 is MAKELPARAM(100, 0).
// UDM_SETRANGE32 passes the minimum in wParam and the maximum in lParam.
#define UDM_SETRANGE (WM_USER + 101)
#define UDM_GETRANGE (WM_USER + 102)
#define UDM_SETPOS (WM_USER + 103)
#define UDM_GETPOS (WM_USER + 104)
#define UDM_SETBUDDY (WM_USER + 105)
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETRANGE32 (WM_USER + 111)
#define UDM_GETRANGE32 (WM_USER + 112)
#define UDM_SETPOS32 (WM_USER + 113)
#define UDM_GETPOS32 (WM_USER + 114)
#define UDN_FIRST ((UINT)-721)
#define UDN_DELTAPOS (UDN_FIRST - 1)

typedef struct _NM_UPDOWN {
  NMHDR hdr;
  // The position before the change, which is announced in advance: with iPos 5 and iDelta -1 the
  // control is about to move to 4. A nonzero answer to UDN_DELTAPOS prevents it.
  int iPos;
  int iDelta;
} NMUPDOWN, *LPNMUPDOWN;

// Date-time picker.
#define DTS_SHORTDATEFORMAT 0x0000
#define DTS_UPDOWN 0x0001
// Includes the DTS_UPDOWN bit (0x0008 | 0x0001), so a time picker has an up-down control without
// asking for it.
#define DTS_TIMEFORMAT 0x0009
// The same base as LVM_FIRST: DTM_SETFORMATA and LVM_GETITEMA are both 0x1005.
#define DTM_FIRST 0x1000
#define DTM_GETSYSTEMTIME (DTM_FIRST + 1)
#define DTM_SETSYSTEMTIME (DTM_FIRST + 2)
#define DTM_SETFORMATA (DTM_FIRST + 5)
#define GDT_ERROR (-1)
#define GDT_VALID 0
#define GDT_NONE 1
#define DTN_FIRST ((UINT)-760)
// Counts up from its base, to -759, where the other notification ranges here count down.
#define DTN_DATETIMECHANGE (DTN_FIRST + 1)

typedef struct tagNMDATETIMECHANGE {
  NMHDR nmhdr;
  // GDT_VALID or GDT_NONE; with GDT_NONE no date is chosen and st holds nothing to read.
  DWORD dwFlags;
  SYSTEMTIME st;
} NMDATETIMECHANGE, *LPNMDATETIMECHANGE;

// Rich edit (registered by LoadLibraryA("RICHED20.DLL")).
#define ES_SUNKEN 0x00004000
#define ES_SAVESEL 0x00008000
#define EM_EXLIMITTEXT (WM_USER + 53)
#define EM_EXGETSEL (WM_USER + 52)
#define EM_EXSETSEL (WM_USER + 55)
#define EM_SETBKGNDCOLOR (WM_USER + 67)
#define EM_GETEVENTMASK (WM_USER + 59)
#define EM_SETEVENTMASK (WM_USER + 69)
// The initial mask of a rich edit control: its parent hears of no changes until EM_SETEVENTMASK
// sets ENM_CHANGE.
#define ENM_NONE 0x00000000
#define ENM_CHANGE 0x00000001
#define ENM_UPDATE 0x00000002
#define ENM_SCROLL 0x00000004

typedef struct _charrange {
  // Positions lie between characters, so 2 and 5 cover three characters and equal values are a
  // bare caret. In EM_EXSETSEL, 0 and -1 select the whole text.
  LONG cpMin;
  LONG cpMax;
} CHARRANGE;
