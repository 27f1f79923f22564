// The Mountbatten family: the generic driver throughout. The machine keeps
// the settings of its own panel: nothing is sent at the start of a job, not
// even the custom sequence.
#include "embosser/zqemb_driver_openers.h"

extern "C" int Emb_Mountbatten_OnJobOpened(Emb_Job__struct *) { return 0; }
