#pragma once

// The desktop's standard dialogs (file, colour and font dialogs, their buttons) in Chinese, like the
// rest of the program, from the Qt translations of the system.
namespace Translations {
// Installs the translation once; false when the system has none (the dialogs then stay in English).
bool install();
}
