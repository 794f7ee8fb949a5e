// The whole OS/2 interface the program uses.
#pragma once

#include "platform/os2def.h"
#include "platform/win/pmwin.h"
#include "platform/gpi/pmgpi.h"
#include "platform/help/pmhelp.h"
#include "platform/win/pmres.h"
#include "platform/prf/pmshl.h"
#include "platform/uni/unidef.h"
#include "platform/geo/pmgeo.h"
