// The run-time layer: everything a program written in its style includes.
#pragma once

#include "win32.h"

#include "core/app_class.h"
#include "core/entry.h"
#include "core/event_context.h"
#include "core/fatal_error.h"
#include "core/floating_point.h"
#include "core/handler.h"
#include "core/message_loop.h"
#include "core/process_context.h"
#include "core/window_proc.h"

#include "controls/class_names.h"
#include "controls/control_record.h"
#include "controls/control_table.h"
#include "controls/labels_buttons.h"
#include "controls/menu_item_record.h"
#include "controls/menus.h"
#include "controls/object_pointers.h"
#include "controls/other_kinds.h"
#include "controls/properties.h"
#include "controls/text_reads.h"
#include "controls/window_creation.h"

#include "graphics/bitmap_object.h"
#include "graphics/drawing.h"
#include "graphics/fill_bytes.h"
#include "graphics/font_object.h"
#include "graphics/scratch.h"
#include "graphics/timer_object.h"

#include "services/random.h"
#include "services/reals.h"
#include "services/strings.h"
