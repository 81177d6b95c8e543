// A plain PDF of lines of text (A4, Helvetica), the document the stand-in attaches where the
// business server would attach its printed one: readable by any PDF reader, no layout.
#pragma once

#include <string>
#include <vector>

namespace vorlane::devserver {

// UTF-8 lines; characters outside Windows-1252 print as "?". A page holds 60 lines; more
// lines make more pages.
std::string textPdf(const std::vector<std::string>& lines, const std::string& title);

}  // namespace vorlane::devserver
