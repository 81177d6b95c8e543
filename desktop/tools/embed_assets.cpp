// Build-time tool: turns every file of the built page into the asset table (request path,
// content type, brotli-compressed bytes), so that the host serves its page from memory and
// reads nothing of it from disk.
//
//   embed_assets <output.cpp> <page-dir> <fallback-index.html> [quality] [function-name]
//
// The compressed bytes go to <output>.bin, next to the source, which the assembler includes
// whole (.incbin): a C++ array of the page's megabytes took the compiler some 45 s each time
// the page changed, the table and the bytes as data take a fraction of a second. The source
// names the bytes' SHA-256, so that a changed page changes the source that the compiler
// cache sees.
//
// When <page-dir> does not exist or holds no index.html, the fallback document alone is
// embedded as "/index.html", so that a host built before the page still starts. A fallback
// of "-" embeds every file of the folder, whatever it holds.
#include <brotli/encode.h>
#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Entry {
  std::string path;  // request path, beginning with "/"
  std::string mime;
  std::string compressed;
  std::size_t rawSize = 0;
};

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string mimeOf(const fs::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static const std::pair<const char*, const char*> table[] = {
      {".html", "text/html; charset=utf-8"},  {".htm", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"}, {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},    {".json", "application/json"},
      {".map", "application/json"},           {".svg", "image/svg+xml"},
      {".png", "image/png"},                  {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},                {".gif", "image/gif"},
      {".webp", "image/webp"},                {".ico", "image/x-icon"},
      {".woff", "font/woff"},                 {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},                   {".otf", "font/otf"},
      {".wasm", "application/wasm"},          {".txt", "text/plain; charset=utf-8"},
      {".md", "text/markdown; charset=utf-8"}, {".xml", "application/xml"},
      {".pdf", "application/pdf"},
  };
  for (const auto& [e, m] : table)
    if (ext == e) return m;
  return "application/octet-stream";
}

std::string compress(const std::string& raw, int quality) {
  std::size_t size = BrotliEncoderMaxCompressedSize(raw.size());
  if (size == 0) size = raw.size() + 1024;
  std::string out(size, '\0');
  if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, raw.size(),
                             reinterpret_cast<const uint8_t*>(raw.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data())))
    throw std::runtime_error("brotli compression failed");
  out.resize(size);
  return out;
}

// Inline scripts (a <script> element without src) of an HTML document, by the base64 SHA-256
// of their text, as a content security policy names them.
void inlineScriptHashes(const std::string& html, std::vector<std::string>& hashes) {
  std::size_t at = 0;
  while ((at = html.find("<script", at)) != std::string::npos) {
    const std::size_t tagEnd = html.find('>', at);
    if (tagEnd == std::string::npos) return;
    const std::string tag = html.substr(at, tagEnd - at);
    const std::size_t close = html.find("</script>", tagEnd);
    if (close == std::string::npos) return;
    if (tag.find(" src=") == std::string::npos) {
      const std::string body = html.substr(tagEnd + 1, close - tagEnd - 1);
      unsigned char digest[crypto_hash_sha256_BYTES];
      crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(body.data()), body.size());
      char b64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
      sodium_bin2base64(b64, sizeof b64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
      hashes.emplace_back(b64);
    }
    at = close;
  }
}

std::string cString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string sha256Hex(const std::string& bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  char hex[2 * crypto_hash_sha256_BYTES + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

// A file name in an assembler string: quotes and backslashes escaped.
std::string asmString(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: embed_assets <output.cpp> <page-dir> <fallback-index.html> [quality]\n";
    return 2;
  }
  try {
    const fs::path output = argv[1];
    const fs::path pageDir = argv[2];
    const fs::path fallback = argv[3];
    const int quality = argc > 4 ? std::stoi(argv[4]) : BROTLI_MAX_QUALITY;
    const std::string function = argc > 5 ? argv[5] : "embeddedAssetTable";

    std::vector<std::pair<std::string, fs::path>> files;
    // "-" as the fallback embeds the folder as it is (the icons), with no page document.
    const bool wholeFolder = fallback == "-";
    if (fs::is_directory(pageDir) && (wholeFolder || fs::exists(pageDir / "index.html"))) {
      for (const auto& item : fs::recursive_directory_iterator(pageDir)) {
        if (!item.is_regular_file()) continue;
        files.emplace_back("/" + fs::relative(item.path(), pageDir).generic_string(), item.path());
      }
    } else {
      std::cerr << "embed_assets: no built page in " << pageDir << ", embedding the fallback page\n";
      files.emplace_back("/index.html", fallback);
    }
    // Sorted by path so that the table can be searched by bisection.
    std::sort(files.begin(), files.end());

    std::vector<Entry> entries;
    std::vector<std::string> hashes;
    for (const auto& [path, file] : files) {
      Entry e;
      e.path = path;
      e.mime = mimeOf(file);
      const std::string raw = readFile(file);
      e.rawSize = raw.size();
      if (e.mime.rfind("text/html", 0) == 0) inlineScriptHashes(raw, hashes);
      e.compressed = compress(raw, quality);
      entries.push_back(std::move(e));
    }

    // Every asset's bytes in one blob, each at a multiple of 16 from its start.
    std::string blob;
    std::vector<std::size_t> offsets;
    for (const auto& e : entries) {
      blob.resize((blob.size() + 15) / 16 * 16, '\0');
      offsets.push_back(blob.size());
      blob += e.compressed;
    }
    fs::path blobFile = output;
    blobFile += ".bin";
    blobFile = fs::absolute(blobFile);
    const std::string symbol = "vorlane_" + function + "_bytes";

    std::ostringstream src;
    src << "// Generated by embed_assets: the page's asset table. Do not edit.\n"
        << "#include \"vorlane/desktop/assets.hpp\"\n\n"
        // The digest in the code, not in a comment, which the compiler cache's preprocessed
        // mode would not see.
        << "asm(\"# " << blobFile.filename().string() << ": SHA-256 " << sha256Hex(blob) << "\\n.section .rodata\\n.balign 16\\n.globl " << symbol << "\\n.hidden " << symbol << "\\n"
        << symbol << ":\\n.incbin \\\"" << asmString(asmString(blobFile.string())) << "\\\"\\n.previous\\n\");\n"
        << "extern \"C\" __attribute__((visibility(\"hidden\"))) const char " << symbol << "[];\n\n"
        << "namespace {\n";
    src << "const vorlane::desktop::EmbeddedAsset kAssets[] = {\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const auto& e = entries[i];
      src << "    {" << cString(e.path) << ", " << cString(e.mime) << ", {" << symbol << " + " << offsets[i] << ", "
          << e.compressed.size() << "}, " << e.rawSize << "},\n";
    }
    src << "};\nconst std::string_view kScriptHashes[] = {\n";
    for (const auto& h : hashes) src << "    " << cString(h) << ",\n";
    src << "    \"\"};\n}  // namespace\n\n"
        << "namespace vorlane::desktop {\n"
        << "AssetTable " << function << "() {\n  return AssetTable{kAssets, " << entries.size() << ", {kScriptHashes, " << hashes.size() << "}};\n}\n"
        << "}  // namespace vorlane::desktop\n";

    fs::create_directories(output.parent_path());
    // The bytes first: the source that names them is written once they are complete.
    {
      std::ofstream out(blobFile, std::ios::binary);
      out << blob;
      if (!out) throw std::runtime_error("cannot write " + blobFile.string());
    }
    std::ofstream out(output, std::ios::binary);
    out << src.str();
    if (!out) throw std::runtime_error("cannot write " + output.string());
    std::size_t raw = 0, packed = 0;
    for (const auto& e : entries) raw += e.rawSize, packed += e.compressed.size();
    std::cerr << "embed_assets: " << entries.size() << " assets, " << raw << " bytes, " << packed
              << " compressed\n";
  } catch (const std::exception& ex) {
    std::cerr << "embed_assets: " << ex.what() << "\n";
    return 1;
  }
  return 0;
}
