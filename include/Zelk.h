// Every public header of Zelk.
#ifndef ZELK_H
#define ZELK_H

#include "ZelkCore.h"
#include "ZelkGraphics.h"
#include "ZelkInput.h"
#include "ZelkNet.h"
#include "ZelkRender3D.h"

#endif
