/* The ids that the bounce game's source and its resource script share. */
#define IDI_BOUNCE 1
#define IDS_TITLE 1
#define IDS_HITS 2
#define IDS_MISSES 3
#define IDS_PAUSED 4
