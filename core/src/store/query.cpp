// Query building, answer reading and batch error gathering for the entity resource.
#include "vorlane/store/query.hpp"

#include <algorithm>
#include <cctype>

#include "vorlane/entities/registry.hpp"
#include "vorlane/filters/filter.hpp"

namespace vorlane::store {
namespace {

// Turns the collected state of a query builder into request descriptors, and turns the HTTP
// answers back into outcomes. The method given at construction steers both directions: request()
// picks path and body by it, and readAnswer() hands it to readSendAnswer(), which shapes a success
// or passes the body of a failed write to collectBatchErrors(). Nothing is sent here; a descriptor
// is plain data for a caller to carry out. The last functions compare two records field by field
// and find the field to sort a relation by in the entity registry.
bool isText(const Value& v) { return v.is_string(); }

// A member's text when it is a non-empty text (the page's `x || fallback`).
std::optional<std::string> truthyText(const Value& record, std::string_view name) {
  const Value& v = member(record, name);
  // An empty text counts as absent, so callers can chain value_or() to reach their fallback.
  if (v.is_string() && !v.get_ref<const std::string&>().empty()) return v.get<std::string>();
  return std::nullopt;
}

// Removes the first match alone. The add methods append without looking for duplicates, so {"a",
// "b", "a"} less "a" leaves {"b", "a"}; an unknown value changes nothing.
void eraseFirst(std::vector<std::string>& list, std::string_view value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
}

// Keeps the place of the first occurrence. The search is linear, which suits the short lists of
// messages it is used for.
void appendUnique(std::vector<std::string>& lines, std::string text) {
  if (std::find(lines.begin(), lines.end(), text) == lines.end()) lines.push_back(std::move(text));
}

std::string join(const std::vector<std::string>& lines, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out.append(separator);
    out.append(lines[i]);
  }
  return out;
}

// ---- White space as JavaScript's \s sees it, in UTF-8.

// The byte length of the white-space character at `i`, 0 when there is none.
std::size_t whiteSpaceAt(std::string_view s, std::size_t i) {
  // Unsigned, because where char is signed a byte such as 0xc2 would be negative and match none of
  // the tests below.
  const auto c = static_cast<unsigned char>(s[i]);
  if (c == ' ' || (c >= 0x09 && c <= 0x0d)) return 1;
  // A byte past the end reads as 0, which equals none of the continuation bytes tested, so a
  // sequence cut short at the end of the text is not white space.
  auto byte = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
  if (c == 0xc2 && byte(1) == 0xa0) return 2;                                 // U+00A0
  if (c == 0xe1 && byte(1) == 0x9a && byte(2) == 0x80) return 3;              // U+1680
  if (c == 0xe2 && byte(1) == 0x80) {
    const unsigned third = byte(2);
    if ((third >= 0x80 && third <= 0x8a) || third == 0xa8 || third == 0xa9 || third == 0xaf)
      return 3;  // U+2000..200A, U+2028, U+2029, U+202F
  }
  if (c == 0xe2 && byte(1) == 0x81 && byte(2) == 0x9f) return 3;              // U+205F
  if (c == 0xe3 && byte(1) == 0x80 && byte(2) == 0x80) return 3;              // U+3000
  if (c == 0xef && byte(1) == 0xbb && byte(2) == 0xbf) return 3;              // U+FEFF
  return 0;
}

// The bytes of accented letters are not word characters in the default C locale, so a GUID right
// after one still counts as standing on its own.
bool isWordChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_';
}

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The length of a GUID starting at `i` (36), 0 when there is none.
std::size_t guidAt(std::string_view s, std::size_t i) {
  // 8 + 4 + 4 + 4 + 12 = 32 digits and 4 hyphens make the 36 returned. The version digits are not
  // checked, nor is what follows the last group: stripGuids() tests the boundaries itself.
  static constexpr int kGroups[] = {8, 4, 4, 4, 12};
  std::size_t k = i;
  for (int g = 0; g < 5; ++g) {
    if (g > 0) {
      if (k >= s.size() || s[k] != '-') return 0;
      ++k;
    }
    for (int n = 0; n < kGroups[g]; ++n, ++k)
      if (k >= s.size() || !isHex(s[k])) return 0;
  }
  return k - i;
}

bool endsWithAt(std::string_view s, std::size_t end, std::string_view tail) {
  // The length is tested first, since the unsigned subtraction would wrap around for a tail longer
  // than the text.
  return end >= tail.size() && s.substr(end - tail.size(), tail.size()) == tail;
}

}  // namespace

// ---- Methods and descriptors.

std::string_view httpMethodName(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Post: return "POST";
    case HttpMethod::Put: return "PUT";
    case HttpMethod::Patch: return "PATCH";
    case HttpMethod::Delete: return "DELETE";
  }
  return "GET";
}

// Goes through httpMethodName() so the two directions agree. The match is exact, so "get" gives
// nothing, and a new method has to be added to this list as well.
std::optional<HttpMethod> httpMethodFromName(std::string_view name) {
  for (HttpMethod m : {HttpMethod::Get, HttpMethod::Post, HttpMethod::Put, HttpMethod::Patch, HttpMethod::Delete})
    if (httpMethodName(m) == name) return m;
  return std::nullopt;
}

Value toValue(const RequestDescriptor& request) {
  Value out = Value::object();
  out["method"] = request.method;
  out["url"] = request.url;
  out["resource"] = request.resource;
  Value headers = Value::object();
  // A header name listed twice keeps its last value, since the second assignment replaces the
  // first.
  for (const auto& [name, value] : request.headers) headers[name] = value;
  out["headers"] = std::move(headers);
  out["bearer"] = true;
  // An undefined body leaves the key out altogether, which a reader can tell from a body that is
  // null.
  if (!isUndefined(request.body)) out["body"] = request.body;
  return out;
}

bool isSuccessStatus(int status) { return status >= 200 && status < 300; }

Result<HttpAnswer> httpAnswerFromValue(const Value& value) {
  if (!value.is_object()) return invalidArgument("an HTTP answer is {status, body} or {error}");
  HttpAnswer answer;
  // The mere presence of "error" decides, before any status is looked at. An error that is not a
  // text leaves the failure empty, and readSendAnswer() then supplies a general message.
  if (const Value* error = findMember(value, "error")) {
    answer.failed = true;
    if (error->is_string()) answer.failure = error->get<std::string>();
    return answer;
  }
  const Value& status = member(value, "status");
  auto number = numberOf(status);
  // A number is whole when cutting off its fraction changes nothing: 404 passes, 404.5 becomes 404
  // and is refused.
  if (!number || *number != static_cast<int>(*number)) return invalidArgument("an HTTP answer needs a whole status");
  answer.status = static_cast<int>(*number);
  if (const Value* body = findMember(value, "body")) answer.body = *body;
  return answer;
}

Value toValue(const SendOutcome& outcome) {
  Value out = Value::object();
  out["ok"] = outcome.ok;
  if (outcome.ok) {
    out["value"] = outcome.value;
  } else {
    out["message"] = outcome.message;
    // Stays out for a request that failed before any answer came, because readSendAnswer() returns
    // early there without setting a type.
    if (!outcome.exceptionType.empty()) out["exceptionType"] = outcome.exceptionType;
  }
  return out;
}

// Lowers byte by byte, so "ArticleFamily" becomes "articlefamily". The constructor keeps the
// result as the first part of the request paths.
std::string resourceName(std::string_view endpoint) {
  std::string out(endpoint);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// ---- QueryBuilder.

QueryBuilder::QueryBuilder(std::string_view endpoint, HttpMethod method, Transport transport, Value body)
    : filterTree_(filters::emptyFilterGroup()),
      method_(method),
      transport_(std::move(transport)),
      endpoint_(endpoint),
      entityName_(resourceName(endpoint)),
      body_(std::move(body)) {}

// Appends without looking for duplicates, as the other add methods do: a name given twice is sent
// twice, and removeVirtual() takes away one of the two.
void QueryBuilder::addVirtuals(const std::vector<std::string>& names) {
  virtuals_.insert(virtuals_.end(), names.begin(), names.end());
}
void QueryBuilder::removeVirtual(std::string_view name) { eraseFirst(virtuals_, name); }
void QueryBuilder::addFields(const std::vector<std::string>& names) {
  fields_.insert(fields_.end(), names.begin(), names.end());
}
void QueryBuilder::removeField(std::string_view name) { eraseFirst(fields_, name); }
// Goes back to the empty group the constructor starts with, so queryBody() still sends a
// well-formed "Filters" value.
void QueryBuilder::clearFilters() { filterTree_ = filters::emptyFilterGroup(); }
void QueryBuilder::addRelations(const std::vector<std::string>& paths) {
  relations_.insert(relations_.end(), paths.begin(), paths.end());
}
void QueryBuilder::removeRelation(std::string_view path) { eraseFirst(relations_, path); }
// Replaces an earlier order. The two parts are joined by a hyphen: "Name" and "asc" give
// "Name-asc".
void QueryBuilder::setOrderBy(std::string_view field, std::string_view direction) {
  orderBy_ = std::string(field) + "-" + std::string(direction);
}
void QueryBuilder::addIdsToDelete(const std::vector<std::string>& ids) {
  idsToDelete_.insert(idsToDelete_.end(), ids.begin(), ids.end());
}
void QueryBuilder::removeIdToDelete(std::string_view id) {
  // Takes out all occurrences, unlike the other remove methods, since an id left behind would
  // still be deleted by the request.
  idsToDelete_.erase(std::remove(idsToDelete_.begin(), idsToDelete_.end(), id), idsToDelete_.end());
}
void QueryBuilder::removeIdsToDelete(const std::vector<std::string>& ids) {
  for (const auto& id : ids) removeIdToDelete(id);
}

// The same eight keys are sent whatever was set: unused lists go as empty arrays, and an unset
// order or grouping goes as null.
Value QueryBuilder::queryBody() const {
  auto list = [](const std::vector<std::string>& items) {
    Value out = Value::array();
    for (const auto& item : items) out.push_back(item);
    return out;
  };
  Value body = Value::object();
  body["Filters"] = filterTree_;
  body["Relations"] = list(relations_);
  body["Fields"] = list(fields_);
  body["Virtuals"] = list(virtuals_);
  body["OrderBy"] = orderBy_ ? Value(*orderBy_) : Value(nullptr);
  body["GroupBy"] = groupBy_ ? Value(*groupBy_) : Value(nullptr);
  body["Page"] = page_;
  body["PageSize"] = pageSize_;
  return body;
}

RequestDescriptor QueryBuilder::describe(std::string method, std::string resource, bool withConnection) const {
  RequestDescriptor request;
  request.method = std::move(method);
  // Built before the move below empties resource. No separator is put between the two parts, so
  // apiUrl has to end with its own slash.
  request.url = transport_.apiUrl + resource;
  request.resource = std::move(resource);
  request.headers.emplace_back("Content-Type", "application/json");
  // The server tells the hub which connection made the change, so it is not echoed back.
  if (withConnection) request.headers.emplace_back("X-SignalR-ConnectionId", transport_.connectionId);
  return request;
}

Result<RequestDescriptor> QueryBuilder::request() const {
  switch (method_) {
    case HttpMethod::Get: {
      // A read goes out as a POST because its filters and lists travel in the body. method_ stays
      // Get, so readAnswer() still treats the answer as a page.
      RequestDescriptor request = describe("POST", entityName_ + "/fetch", false);
      request.body = queryBody();
      return request;
    }
    case HttpMethod::Delete: {
      // Refused here, as the request would otherwise carry an empty list of records to delete.
      if (idsToDelete_.empty()) return invalidArgument("ID is required for DELETE method");
      RequestDescriptor request = describe("DELETE", entityName_, true);
      Value relations = Value::array();
      for (const auto& r : deleteRelations_) relations.push_back(r);
      Value body = Value::array();
      // Each id carries its own copy of the same relations: ids "a" and "b" with relation "lines"
      // give [{"id":"a","relations":["lines"]},{"id":"b","relations":["lines"]}].
      for (const auto& id : idsToDelete_) body.push_back(Value{{"id", id}, {"relations", relations}});
      request.body = std::move(body);
      return request;
    }
    case HttpMethod::Post:
    case HttpMethod::Patch: {
      RequestDescriptor request = describe(std::string(httpMethodName(method_)), entityName_, true);
      // Copied, not moved, so request() can be called again on the same builder.
      request.body = body_;
      return request;
    }
    // Put has a name in httpMethodName() but no request form here, so it ends in the error below.
    case HttpMethod::Put: break;
  }
  return invalidArgument("Unsupported method");
}

namespace {

// Percent-encoding of a URL component, as encodeURIComponent does.
std::string encodeComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Works on bytes, so a character of several bytes gives one escape for each: "é" is C3 A9 and
  // becomes "%C3%A9", and a space becomes "%20".
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || std::string_view("-_.!~*'()").find(ch) != std::string_view::npos) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      // High four bits first, then the low four: 0x2F gives "2" and "F".
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

}  // namespace

RequestDescriptor QueryBuilder::entityPropsRequest() const { return describe("GET", entityName_ + "/props", false); }

// The three texts are escaped before they are joined, so a slash in prop becomes "%2F" and adds no
// path level, and an ampersand in count starts no new parameter.
RequestDescriptor QueryBuilder::countFieldRequest(std::string_view prop, std::string_view count,
                                                  std::string_view orderBy) const {
  return describe("GET",
                  entityName_ + "/countfield/" + encodeComponent(prop) + "?count=" + encodeComponent(count) +
                      "&orderBy=" + encodeComponent(orderBy),
                  false);
}

// The answer must belong to this builder's own request, since method_ decides how the body is
// read.
SendOutcome QueryBuilder::readAnswer(HttpAnswer answer) const { return readSendAnswer(method_, std::move(answer)); }

SendOutcome readSendAnswer(HttpMethod method, HttpAnswer answer) {
  SendOutcome out;
  // Without an answer there is no status or body to read, so this test comes before the others.
  if (answer.failed) {
    out.message = answer.failure.empty() ? "An error occurred" : answer.failure;
    return out;
  }
  Value& body = answer.body;
  if (isSuccessStatus(answer.status)) {
    out.ok = true;
    if (method == HttpMethod::Get) {
      // Exactly the five keys of a page; anything else the server adds is dropped.
      Value page = Value::object();
      // A key the body lacks stays absent from the page; it is not filled with null. The values
      // are moved, which leaves the answer's body spent.
      for (const char* key : {"Page", "PageSize", "TotalItems", "TotalPages", "Data"})
        if (Value* v = findMember(body, key)) page[key] = std::move(*v);
      out.value = std::move(page);
    } else {
      out.value = std::move(body);
    }
    return out;
  }
  switch (method) {
    case HttpMethod::Get:
      // A failed read reports one "Message"; the lists of a batch are not searched for it.
      out.message = truthyText(body, "Message").value_or("Erreur serveur");
      out.exceptionType = truthyText(body, "ExceptionType").value_or("Unknown");
      break;
    case HttpMethod::Delete:
      out.message = collectBatchErrors(body);
      out.exceptionType = truthyText(body, "ExceptionType").value_or("Unknown");
      break;
    default:
      out.message = collectBatchErrors(body);
      // The spelling "exceptionType" wins over "ExceptionType" when both hold a text, and
      // "BatchError" stands when neither does.
      out.exceptionType =
          truthyText(body, "exceptionType").value_or(truthyText(body, "ExceptionType").value_or("BatchError"));
      break;
  }
  return out;
}

// ---- Batch errors.

std::string stripGuids(std::string_view text) {
  // 1. GUIDs with one quote directly around them.
  std::string cut;
  // The steps below only drop or shorten, so the length of the text is room enough.
  cut.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = guidAt(text, i);
    // A GUID glued to a letter, digit or underscore is part of a longer name and is kept. The test
    // reads the source text, as cut may already have lost the characters before this point.
    const bool boundaryBefore = i == 0 || !isWordChar(text[i - 1]);
    const bool boundaryAfter = length && (i + length == text.size() || !isWordChar(text[i + length]));
    if (!length || !boundaryBefore || !boundaryAfter) {
      cut.push_back(text[i]);
      ++i;
      continue;
    }
    // The opening quote has already been copied, so it is taken back off the output; « is two
    // bytes in UTF-8. With a quoted GUID, "Article 'GUID' introuvable" becomes "Article
    // introuvable", and step 2 closes the double space.
    if (endsWithAt(cut, cut.size(), "\xc2\xab"))  // «
      cut.resize(cut.size() - 2);
    else if (!cut.empty() && (cut.back() == '\'' || cut.back() == '"'))
      cut.pop_back();
    i += length;
    // i may equal the size of the text here, for which substr() gives an empty view. Opening and
    // closing quotes are handled apart, so they need not be of the same kind.
    if (text.substr(i, 2) == "\xc2\xbb")  // »
      i += 2;
    else if (i < text.size() && (text[i] == '\'' || text[i] == '"'))
      ++i;
  }
  // 2. Runs of two or more white-space characters become one space.
  std::string spaced;
  spaced.reserve(cut.size());
  for (std::size_t i = 0; i < cut.size();) {
    std::size_t w = whiteSpaceAt(cut, i);
    if (!w) {
      spaced.push_back(cut[i++]);
      continue;
    }
    // Counts characters, not bytes: one no-break space is two bytes long but is still a run of
    // one.
    std::size_t end = i, count = 0;
    while (end < cut.size() && (w = whiteSpaceAt(cut, end))) {
      end += w;
      ++count;
    }
    // A single white-space character is copied as it was, so a lone no-break space or line break
    // survives.
    if (count >= 2)
      spaced.push_back(' ');
    else
      spaced.append(cut, i, end - i);
    i = end;
  }
  // 3. No white space before punctuation.
  std::string out;
  out.reserve(spaced.size());
  for (std::size_t i = 0; i < spaced.size();) {
    std::size_t end = i, w;
    while (end < spaced.size() && (w = whiteSpaceAt(spaced, end))) end += w;
    // A run is dropped when punctuation follows it: "Client GUID." has become "Client ." by now
    // and ends as "Client.". Other runs are copied unchanged.
    if (end > i) {
      if (end < spaced.size() && std::string_view(".,;:!?").find(spaced[end]) != std::string_view::npos) {
        i = end;
        continue;
      }
      out.append(spaced, i, end - i);
      i = end;
      continue;
    }
    out.push_back(spaced[i++]);
  }
  // 4. Trim.
  std::size_t begin = 0;
  while (begin < out.size()) {
    const std::size_t w = whiteSpaceAt(out, begin);
    if (!w) break;
    begin += w;
  }
  std::size_t end = out.size();
  // Seen from the end there is no first byte to go by, so starts 1 to 3 bytes back are tried, 3
  // being the longest form whiteSpaceAt() knows. A start counts when its character reaches exactly
  // to the end. For a final C2 A0, length 1 fails and length 2 fits.
  while (end > begin) {
    std::size_t back = 0;
    for (std::size_t len = 1; len <= 3 && len <= end - begin; ++len)
      if (whiteSpaceAt(out, end - len) == len) back = len;
    if (!back) break;
    end -= back;
  }
  return out.substr(begin, end - begin);
}

namespace {

// Collects texts depth first, in the order the members are held. Numbers, booleans and null add
// nothing.
void walkErrorTexts(const Value& value, std::vector<std::string>& raw) {
  if (value.is_string()) {
    raw.push_back(value.get<std::string>());
  } else if (value.is_array()) {
    for (const auto& element : value) walkErrorTexts(element, raw);
  } else if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      std::string key = it.key();
      // Lowered so that "Id" and "ID" are skipped too; a longer name such as "ClientId" is still
      // walked.
      for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (key == "id") continue;  // the record's own identifier is never a message
      walkErrorTexts(it.value(), raw);
    }
  }
}

}  // namespace

// Texts are cleaned before they are compared, so two messages that differ only by the GUID they
// quote become one line. A text that was nothing but a GUID is dropped.
std::vector<std::string> flattenErrorTexts(const Value& errors) {
  std::vector<std::string> raw;
  walkErrorTexts(errors, raw);
  std::vector<std::string> out;
  for (const auto& text : raw) {
    std::string cleaned = stripGuids(text);
    if (!cleaned.empty()) appendUnique(out, std::move(cleaned));
  }
  return out;
}

// Gathers lines from "Data", then "BlockingItems", then "SkippedModels", and turns to the general
// "Message" when those three gave nothing.
std::string collectBatchErrors(const Value& answer) {
  std::vector<std::string> lines;
  if (const Value* data = findMember(answer, "Data"); data && data->is_array()) {
    for (const auto& element : *data) {
      const Value& success = member(element, "IsSuccess");
      // Only an explicit false is a failure; an element whose "IsSuccess" is absent or not a
      // boolean is passed over.
      if (!(success.is_boolean() && !success.get<bool>())) continue;
      const Value& message = member(element, "Message");
      if (message.is_string() && !message.get_ref<const std::string&>().empty()) {
        // Added without a duplicate check, so two records that failed for the same reason give two
        // lines. The two later sections do check, against all lines gathered so far.
        lines.push_back(message.get<std::string>());
      } else if (message.is_array()) {
        for (const auto& text : message)
          if (isText(text)) lines.push_back(text.get<std::string>());
      }
    }
  }
  if (const Value* blocking = findMember(answer, "BlockingItems"); blocking && blocking->is_array()) {
    for (const auto& item : *blocking) {
      const Value& reasons = member(item, "Reasons");
      if (!reasons.is_array()) continue;
      for (const auto& reason : reasons)
        if (reason.is_string() && !reason.get_ref<const std::string&>().empty())
          appendUnique(lines, reason.get<std::string>());
    }
  }
  if (const Value* skipped = findMember(answer, "SkippedModels"); skipped && skipped->is_array()) {
    for (const auto& model : *skipped)
      for (auto& text : flattenErrorTexts(member(model, "Errors"))) appendUnique(lines, std::move(text));
  }
  if (lines.empty()) {
    const Value& message = member(answer, "Message");
    // A message of another type is turned into text, while an empty text counts as no message.
    if (!isMissing(message) && !(message.is_string() && message.get_ref<const std::string&>().empty()))
      lines.push_back(toText(message));
  }
  return lines.empty() ? "Erreur serveur" : join(lines, "\n");
}

// Ids come in order of first appearance, and models sharing an id share one list. Models without
// an id are grouped under the empty key, and a model without error texts still gets an entry with
// an empty list.
std::vector<std::pair<std::string, std::vector<std::string>>> collectErrorsById(const Value& skippedModels) {
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  if (!skippedModels.is_array()) return out;
  for (const auto& model : skippedModels) {
    const Value& id = member(model, "Id");
    const std::string key = isMissing(id) ? std::string() : toText(id);
    auto it = std::find_if(out.begin(), out.end(), [&](const auto& entry) { return entry.first == key; });
    if (it == out.end()) {
      out.emplace_back(key, std::vector<std::string>{});
      // Taken anew because emplace_back() may have moved the elements, which leaves older
      // iterators invalid.
      it = out.end() - 1;
    }
    for (auto& text : flattenErrorTexts(member(model, "Errors"))) appendUnique(it->second, std::move(text));
  }
  return out;
}

// ---- Record comparison.

bool isValueChanged(const Value& a, const Value& b) {
  if (isMissing(a) || isMissing(b)) {
    // null and missing differ; each is the same only as itself.
    return !(a.is_null() == b.is_null() && isUndefined(a) == isUndefined(b));
  }
  const bool aObject = a.is_object() || a.is_array();
  const bool bObject = b.is_object() || b.is_array();
  // Two containers are compared by their JSON text, not by identity. A container against a plain
  // value goes on to strictEquals().
  if (aObject && bObject) return !sameJsonText(a, b);
  return !strictEquals(a, b);
}

// Walks the keys of the original: from {A:1, B:2, C:4} to {A:1, B:3, D:5} it reports B with 3 and
// C with the missing value, but not D.
Result<std::vector<std::pair<std::string, Value>>> getAllModifiedProperties(const Value& original,
                                                                           const Value& current) {
  if (!original.is_object() || !current.is_object()) return invalidArgument("The 2 models must be of the same type.");
  std::vector<std::pair<std::string, Value>> out;
  for (auto it = original.begin(); it != original.end(); ++it) {
    const Value& now = member(current, it.key());
    if (isValueChanged(it.value(), now)) out.emplace_back(it.key(), now);
  }
  return out;
}

// Turns a foreign key into a path to the relation's display field: "ClientTypeId" is looked up as
// "clientType" and gives "ClientType." plus that field. Where no schema or description is found,
// and for "Id" itself, the field comes back unchanged.
std::string resolveSortField(std::string_view field) {
  if (field.size() <= 2 || field.substr(field.size() - 2) != "Id") return std::string(field);
  const std::string_view withoutId = field.substr(0, field.size() - 2);
  std::string relation(withoutId);
  // Lowers the first letter for the lookup alone; the returned path uses withoutId, which keeps
  // its capital.
  relation[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(relation[0])));
  if (!entities::hasModelSchema(relation)) return std::string(field);
  const auto description = entities::getSchemaDescription(relation);
  if (!description) return std::string(field);
  return std::string(withoutId) + "." + entities::displayFieldOf(*description);
}

}  // namespace vorlane::store
