#pragma once

// Installs Qt's own French texts (standard buttons, command-line help) in the
// running application: from Qt's translations folder, else beside the
// executable, where a Windows deployment puts them. Returns whether they were found.
bool ChargerTraductionsQt();
