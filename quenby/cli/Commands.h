// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

struct CliRequest;
class CliOutput;

// The subcommands of quenby-cli. Each fills out with its result and raises
// ERefused, EQuenbyFileError or ECommandCancelled when it refuses or fails;
// the writing ones then leave the ROM as it was.
void RunInfo(const CliRequest& request, CliOutput& out);
void RunList(const CliRequest& request, CliOutput& out);
void RunExport(const CliRequest& request, CliOutput& out);
void RunImport(const CliRequest& request, CliOutput& out);
void RunResize(const CliRequest& request, CliOutput& out);
