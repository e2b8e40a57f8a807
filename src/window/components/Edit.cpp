#include "Edit.h"

#include <limits>

namespace Components {

// QLineEdit cuts texts at 32767 characters unless told otherwise.
Edit::Edit(QWidget *parent) : QLineEdit(parent) { setMaxLength(std::numeric_limits<int>::max()); }

} // namespace Components
