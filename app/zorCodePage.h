// The braille code page of the settings: the code-page reader's record.
#pragma once

#include "files/zorCodePage.h"
