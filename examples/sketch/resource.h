/* The ids that the sketch pad's source and its resource script share. */
#define IDI_SKETCH 1
#define IDR_SKETCH 100
#define IDD_ABOUT 200

#define IDM_NEW 101
#define IDM_EXIT 102
#define IDM_UNDO 103
#define IDM_RED 104
#define IDM_GREEN 105
#define IDM_BLUE 106
#define IDM_THICK 107
#define IDM_ABOUT 108

#define IDS_TITLE 1
#define IDS_STROKES 2
#define IDS_DISCARD 3
#define IDS_FULL 4
