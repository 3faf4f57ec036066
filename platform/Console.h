#pragma once

// Standard output passes bytes unchanged (a CSV keeps its CR LF on Windows) and
// the console shows UTF-8 messages; a closed pipe is an error to report.
void PreparerConsole();
