// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "support/CommonDialog.h"

// Shows clsCommonDialog's requests as modal Qt file dialogs.
class QtFileDialogChooser : public IFileDialogChooser {
public:
    std::optional<FileDialogChoice> Choose(const FileDialogRequest& request) override;
};
