// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <string>

// While the application object is built, the toolkit looks into the user's
// runtime folder (whether the program runs in a sandbox), and makes that
// folder, mode 0700, where the session names none (as /tmp/runtime-<user>)
// or names one that is missing. The game keeps nothing there: made before
// this notices, taken away again once the application object exists, the
// folder is left as the player had it.
class ToolkitRuntimeFolder {
public:
    ToolkitRuntimeFolder(); // before the application object
    void removeIfMadeForUs(); // once it exists

private:
    std::string m_path;
    bool m_wasMissing = false;
};
