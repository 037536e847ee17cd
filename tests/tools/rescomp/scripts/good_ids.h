/* Holds one plain macro, so a repeated include redefines it identically. */
#define IDS_ONE 1
