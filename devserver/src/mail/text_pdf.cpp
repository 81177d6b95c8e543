/*
 * Builds a small PDF in memory from lines of UTF-8 text. textPdf first cuts the lines into one
 * content stream per page, then lists the PDF objects, and last joins them while noting the byte
 * offset of each for the cross-reference table. Objects refer to each other by number, and a
 * number is the position in the list plus one, so the order in which they are added must match the
 * numbers written inside them.
 */
#include "mail/text_pdf.hpp"

#include <cstdio>

namespace vorlane::devserver {
namespace text_pdf {

// Windows-1252 of the code points above Latin-1 that it holds (the euro sign and typographic
// marks French text uses).
int winAnsiOf(unsigned cp) {
  if (cp < 0x80 || (cp >= 0xa0 && cp <= 0xff)) return static_cast<int>(cp);
  switch (cp) {
    case 0x20ac: return 0x80;
    case 0x2019: return 0x92;
    case 0x2018: return 0x91;
    case 0x201c: return 0x93;
    case 0x201d: return 0x94;
    case 0x2013: return 0x96;
    case 0x2014: return 0x97;
    case 0x2026: return 0x85;
    case 0x0153: return 0x9c;
    case 0x0152: return 0x8c;
    // Windows-1252 has no narrow no-break space, so it prints as the ordinary one.
    case 0x202f:
    case 0x00a0: return 0xa0;
    default: return '?';
  }
}

// A PDF literal string of the line: Windows-1252 bytes, the delimiters escaped.
std::string literal(const std::string& utf8) {
  std::string out = "(";
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    // Decodes one UTF-8 character: the lead byte gives the length and the first bits, each
    // following byte six more. The euro sign e2 82 ac goes 0x2, 0x82, 0x20ac, and winAnsiOf makes
    // it 0x80. A sequence cut off by the end of the text stops there without reading further.
    unsigned cp = c;
    std::size_t len = 1;
    if (c >= 0xf0) cp = c & 0x07, len = 4;
    else if (c >= 0xe0) cp = c & 0x0f, len = 3;
    else if (c >= 0xc0) cp = c & 0x1f, len = 2;
    for (std::size_t k = 1; k < len && i + k < utf8.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
    i += len;
    // Control characters, line breaks and tabs included, become spaces.
    const int b = cp < 0x20 ? ' ' : winAnsiOf(cp);
    if (b == '(' || b == ')' || b == '\\') out += '\\';
    out += static_cast<char>(b);
  }
  return out + ")";
}

}  // namespace text_pdf

std::string textPdf(const std::vector<std::string>& lines, const std::string& title) {
  using text_pdf::literal;
  constexpr std::size_t kLinesPerPage = 60;
  std::vector<std::string> streams;
  // The second condition gives an empty list one blank page; 61 lines give streams of 60 and 1.
  for (std::size_t first = 0; first < lines.size() || streams.empty(); first += kLinesPerPage) {
    std::string s = "BT /F1 10 Tf 14 TL 56 790 Td\n";
    for (std::size_t i = first; i < lines.size() && i < first + kLinesPerPage; ++i) s += literal(lines[i]) + " Tj T*\n";
    streams.push_back(s + "ET\n");
  }
  // Objects: 1 catalogue, 2 pages, 3 font, 4 information, then a page and its content each.
  std::vector<std::string> objects;
  std::string kids;
  // Page p is object 5 + 2p and its content 6 + 2p, so two pages list "5 0 R 7 0 R ".
  for (std::size_t p = 0; p < streams.size(); ++p) kids += std::to_string(5 + 2 * p) + " 0 R ";
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(streams.size()) + " >>");
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  objects.push_back("<< /Title " + literal(title) + " /Producer (vorlane-devserver) >>");
  for (std::size_t p = 0; p < streams.size(); ++p) {
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                      std::to_string(6 + 2 * p) + " 0 R >>");
    // Length counts the bytes of the stream up to its last line break, without "endstream".
    objects.push_back("<< /Length " + std::to_string(streams[p].size()) + " >>\nstream\n" + streams[p] + "endstream");
  }
  std::string pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Taken before the object is appended, so that it points at the object's number.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  // The table opens with the free entry 0, hence one more entry than there are objects.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char entry[24];
    // The format requires entries of exactly 20 bytes, which the space before the line break
    // completes.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info 4 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

}  // namespace vorlane::devserver
