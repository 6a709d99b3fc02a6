#pragma once

// The common form controls every master-data, billing and payment screen builds
// its forms from, one class to a file.
#include "widgets/date_picker_field.h"
#include "widgets/field_label.h"
#include "widgets/responsive_row.h"
#include "widgets/shortcut_wrapper.h"
#include "widgets/standard_dropdown.h"
#include "widgets/standard_elevated_button.h"
#include "widgets/standard_text_field.h"
#include "widgets/tap_aware_combo_box.h"
