#pragma once

// Routes ShowInfo/ShowError to modal message boxes captioned "Info" and "Error".
void InstallMessageBoxes();
