/* The ids that the program and its script share. */
#define IDS_GREETING 1
#define IDS_LAST 33
#define IDR_MAIN 100
#define IDM_OPEN 101
#define IDM_EXIT 102
#define IDM_ABOUT 103
#define IDD_WITH_MENU 200
