// SPDX-License-Identifier: GPL-2.0-or-later
#include "CommandGuard.h"

#include "MessageBoxes.h"
#include "support/CommandCancelled.h"
#include "support/FileErrors.h"
#include "tileeditor/TileEditorError.h"

// The handlers are tried in order. ETileEditorError derives from std::runtime_error, so its clause
// must stay above the std::exception clause, or its number and source would never be shown.
bool RunCommand(QWidget* owner, const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const ECommandCancelled&) {
        // The user said no; whatever the command wrote was put back.
    } catch (const EQuenbyFileError& e) {
        ShowMessageBox(owner, MessageBoxIcon::Critical, e.Message());
    } catch (const ETileEditorError& e) {
        // The text reads as the description, then the number and the raising control in brackets,
        // for example "Invalid value (error 5 in TileEdit)".
        ShowMessageBox(owner, MessageBoxIcon::Critical,
            QStringLiteral("%1 (error %2 in %3)").arg(e.Description()).arg(e.Number()).arg(e.Source()));
    } catch (const std::exception& e) {
        ShowMessageBox(owner, MessageBoxIcon::Critical, QString::fromUtf8(e.what()));
    } catch (...) {
        ShowMessageBox(
            owner, MessageBoxIcon::Critical, QStringLiteral("An unexpected error ended the command."));
    }
    // This line is reached only after one of the catch clauses, so false stands for both a failure
    // and a cancellation.
    return false;
}
