// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <functional>

struct CliRequest;
class CliOutput;
class RomFile;

// Runs edit on the request's ROM as the window runs a writing command
// (RomSession): one transaction, so a refusal or failure at any write puts
// every byte back, with the automatic backup before the first write. The
// backup follows the settings' AutoBackup unless --backup or --no-backup
// says otherwise. With --dry-run, edit runs on a copy in memory: nothing is
// written and no backup made. Either way out gets the runs of bytes that
// change ("changes"), whether it was a dry run, and the backup's path.
void RunWritingCommand(const CliRequest& request, CliOutput& out, const QString& stepName,
    const std::function<void(RomFile&)>& edit);
