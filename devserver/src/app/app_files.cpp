// The file resources: uploads, downloads and deletions of the documents' contents.
#include "app/app.hpp"

#include <filesystem>

#include "app/app_routes.hpp"
#include "store/catalog.hpp"
#include "http/files.hpp"
#include "tools/tools.hpp"
#include "vorlane/entities/id.hpp"

namespace vorlane::devserver {

namespace {

using routes::json;

// The agency whose letterhead or footer image this document is, when one is: its file then
// changes with the agency, which only administrators may change.
bool isAgencyImage(Database& db, const Value& doc) {
  const EntityInfo* agencies = catalog().byRoute("agency");
  if (!agencies) return false;
  // A document without a StorageKey is looked up by its Id; with neither, it can match no agency.
  std::string key = doc.value("StorageKey", std::string());
  if (key.empty()) key = doc.value("Id", std::string());
  if (key.empty()) return false;
  // ?1 stands in both conditions, so a single bind serves them. Existence is all that matters:
  // step() tells whether a row was found.
  auto st = db.prepare("SELECT 1 FROM \"" + agencies->table + "\" WHERE HeaderImageStorageKey = ?1 OR FooterImageStorageKey = ?1 LIMIT 1");
  st->bind(1, key);
  return st->step();
}

// Returns the first plain field of that name, passing over parts that carry a file name, or null
// when there is none. The pointer leads into parts and is good only as long as parts lives
// unchanged.
const std::string* formField(const std::vector<MultipartPart>& parts, std::string_view name) {
  for (const auto& p : parts)
    if (p.name == name && p.fileName.empty()) return &p.data;
  return nullptr;
}

}  // namespace

// Serves upload, download and delete, told apart by the second segment, the number of segments and
// the method; any other combination ends in the 404 at the bottom. Each document is two rows, its
// record in the entity store and its bytes in devserver_files, joined by the document's id.
HttpResponse App::filesRoute(const HttpRequest& request, const Principal& who, const std::vector<std::string>& segs) {
  const EntityInfo* docs = catalog().byRoute("document");
  if (!docs) return errorResponse(501, "Documents non disponibles", "NotImplementedException");
  const std::string& m = request.method;
  if (segs.size() == 2 && iequals(segs[1], "upload") && m == "POST") {
    // Checked before parsing, on the whole multipart body: boundaries and part headers count too,
    // so a file of exactly 16,777,216 bytes is already refused.
    if (request.body.size() > kMaxUploadBytes) return errorResponse(413, "Fichier trop volumineux", "PayloadTooLarge");
    const std::string* type = request.header("Content-Type");
    auto parts = parseMultipart(type ? *type : std::string(), request.body);
    if (!parts) return errorResponse(400, "Formulaire multipart invalide", "BadRequestException");
    const MultipartPart* file = nullptr;
    for (const auto& p : *parts) {
      // The first part named "file" is the one kept; later ones of that name are ignored.
      if (p.name == "file" && !file) file = &p;
    }
    if (!file) return errorResponse(400, "Fichier manquant", "BadRequestException");
    // A file for a record that only administrators may change is refused as that record's
    // write would be.
    if (const std::string* owner = formField(*parts, "entityType"); owner && !who.admin && isAdminOnlyWrite(*owner))
      return errorResponse(403, "Réservé aux administrateurs", "ForbiddenException");
    if (file->data.size() > kMaxUploadBytes) return errorResponse(413, "Fichier trop volumineux", "PayloadTooLarge");
    // The caller's name is kept as a description only; storage is by the generated id.
    std::string shownName = std::filesystem::path(file->fileName).filename().string();
    if (shownName.size() > 200) shownName.resize(200);
    // One id serves as the record's Id, its StorageKey and the key of the content row. Download
    // and delete rely on this, since they look the content up by the document id in the path.
    std::string id = entities::newId();
    Value doc = Value::object();
    doc["Id"] = id;
    doc["Name"] = shownName;
    doc["FileName"] = shownName;
    doc["ContentType"] = safeContentType(file->contentType);
    doc["FileSize"] = static_cast<double>(file->data.size());
    doc["StorageKey"] = id;
    doc["ScanStatus"] = 0;
    doc["CreatedAt"] = nullptr;
    // Content and record are written in one transaction. A refused record returns before the
    // commit, so the content row is not committed without it.
    Transaction tx(*db_);
    auto st = db_->prepare("INSERT INTO devserver_files (Id, Content) VALUES (?, ?)");
    st->bind(1, id);
    st->bindBlob(2, file->data);
    st->step();
    if (auto s = store_->insert(*docs, doc); !s) return errorResponse(400, s.error().message, "BadRequestException");
    tx.commit();
    // Published after the commit, so other connections do not hear of a document that was not
    // stored.
    ChangeLog changes;
    changes.created(docs->modelName, doc);
    publish(changes, who, request);
    Value answer = Value::object();
    answer["documentId"] = id;
    return json(200, answer);
  }
  if (segs.size() == 3 && iequals(segs[1], "download") && m == "GET") {
    // The record is looked up on behalf of the caller, and without it the content query is never
    // stepped. A missing record and missing content give the same 404.
    auto doc = store_->get(*docs, segs[2], who);
    auto st = db_->prepare("SELECT Content FROM devserver_files WHERE Id = ?");
    st->bind(1, segs[2]);
    if (!doc || !st->step()) return errorResponse(404, "Fichier introuvable", "NotFound");
    HttpResponse r;
    r.status = 200;
    r.body = st->getBlob(0);
    // The stored type passes through safeContentType again on its way out; a record without one
    // hands it an empty string.
    r.setHeader("Content-Type", safeContentType((*doc).value("ContentType", std::string())));
    // The browser is told to save the file under its id, not under the name kept in FileName.
    r.setHeader("Content-Disposition", "attachment; filename=\"" + segs[2] + "\"");
    // Keeps the browser from guessing a type other than the one declared.
    r.setHeader("X-Content-Type-Options", "nosniff");
    return r;
  }
  if (segs.size() == 3 && iequals(segs[1], "delete") && (m == "DELETE" || m == "POST")) {
    auto doc = store_->get(*docs, segs[2], who);
    if (!doc) return errorResponse(404, "Fichier introuvable", "NotFound");
    // Decided before the transaction opens, so a refusal leaves both rows as they were.
    if (!who.admin && isAgencyImage(*db_, *doc)) return errorResponse(403, "Réservé aux administrateurs", "ForbiddenException");
    // The bytes and the record go together or not at all; the change is published once that is
    // committed.
    Transaction tx(*db_);
    auto st = db_->prepare("DELETE FROM devserver_files WHERE Id = ?");
    st->bind(1, segs[2]);
    st->step();
    auto del = db_->prepare("DELETE FROM \"e_document\" WHERE \"Id\" = ?");
    del->bind(1, segs[2]);
    del->step();
    tx.commit();
    ChangeLog changes;
    changes.deleted(docs->modelName, segs[2]);
    publish(changes, who, request);
    return jsonResponse(200, R"({"IsSuccess":true})");
  }
  return errorResponse(404, "Ressource introuvable", "NotFound");
}

}  // namespace vorlane::devserver
