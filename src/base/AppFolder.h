#pragma once

#include <QString>

// The per-user data folder, with a trailing "/": $GALVOR_HOME when set, otherwise the
// application data location. Created when missing. Every data file of the client lies here.
QString AppFolder();

// The same folder, absolute, without creating it (for telling the user where it is).
QString AppFolderPath();
