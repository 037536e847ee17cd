/* The ids that the unit converter's source and its resource script share. */
#define IDI_CONVERTER 1
#define IDD_CONVERTER 100

#define IDC_QUANTITY 1001
#define IDC_AMOUNT 1002
#define IDC_TO_IMPERIAL 1003
#define IDC_TO_METRIC 1004
#define IDC_ROUND 1005
#define IDC_HISTORY 1006
#define IDC_RESULT 1007
#define IDC_HISTORY_LIST 1008
#define IDC_CLEAR 1009

#define IDS_TITLE 1
#define IDS_NOT_A_NUMBER 2
#define IDS_CLEARED 3
#define IDS_READY 4
/* The quantities' names, 16 to 18. */
#define IDS_QUANTITY_BASE 16
/* Each quantity's metric and imperial unit, 32 + 2 * quantity and the next. */
#define IDS_UNIT_BASE 32
/* Each quantity's two directions, 48 + 2 * quantity and the next. */
#define IDS_DIRECTION_BASE 48
