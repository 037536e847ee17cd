/*
 * Defines the one zero-initialised union that its several users overlay.
 */
#include "graphics/scratch.h"

ScratchStorage Scratch = {};
