// The entity resource of the business server, as values: a query builder that turns what a
// store wants (filter tree, relations, page, order, body, ids to delete) into a request
// descriptor the page performs, the readers that turn the page's HTTP answers back into
// results or server errors, and the gathering of a failed batch's messages into the one
// text shown to the user. Nothing here sends anything.
//
// The bearer token never enters the core: a descriptor says that it needs one
// ("bearer": true) and the page's transport adds the header, or fails the request with
// "Token d'authentification manquant" without sending it when there is no session.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorlane/model/result.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::store {

// GET is the query mode: an HTTP POST to the entity's "/fetch" resource.
enum class HttpMethod { Get, Post, Put, Patch, Delete };

std::string_view httpMethodName(HttpMethod method);
// "GET", "POST", "PUT", "PATCH", "DELETE"; nothing for any other text.
std::optional<HttpMethod> httpMethodFromName(std::string_view name);

// What the page sends: {method, url, resource, headers, bearer, body?}.
struct RequestDescriptor {
  std::string method;    // the HTTP method on the wire
  std::string resource;  // "siteclient/fetch", "siteclient", "siteclient/props"
  std::string url;       // the API root followed by the resource
  std::vector<std::pair<std::string, std::string>> headers;
  Value body = undefinedValue();  // undefined for a request without body
};
Value toValue(const RequestDescriptor& request);

// What the page hands back: the HTTP status and the parsed body, or a failure of the
// request itself (network, unreadable body) with the error's message when it had one.
struct HttpAnswer {
  int status = 0;
  Value body = undefinedValue();
  bool failed = false;
  std::string failure;  // empty: the failure was not an error object
};
bool isSuccessStatus(int status);
// {status, body} or {error: text|null}; InvalidArgument for any other shape.
Result<HttpAnswer> httpAnswerFromValue(const Value& value);

// What a request ended with: the answer's value, or an error. A non-2xx answer is a
// server error with its type; other failures have an empty type.
struct SendOutcome {
  bool ok = false;
  Value value = undefinedValue();
  std::string message;
  std::string exceptionType;  // set for server errors only
  bool isServerError() const { return !ok && !exceptionType.empty(); }
};
Value toValue(const SendOutcome& outcome);

// Where requests go and which hub connection sends change batches; the page sets both.
struct Transport {
  std::string apiUrl;        // BUSINESS_API_URL, ending with "/"
  std::string connectionId;  // this client's live-data hub connection id ("" when not connected)
};

// The entity's resource name: the endpoint name lower-cased ("siteClient" → "siteclient").
std::string resourceName(std::string_view endpoint);

class QueryBuilder {
 public:
  QueryBuilder(std::string_view endpoint, HttpMethod method, Transport transport, Value body = undefinedValue());

  void addVirtuals(const std::vector<std::string>& names);
  void addVirtual(std::string name) { virtuals_.push_back(std::move(name)); }
  void removeVirtual(std::string_view name);
  void addFields(const std::vector<std::string>& names);
  void addField(std::string name) { fields_.push_back(std::move(name)); }
  void removeField(std::string_view name);
  void setBody(Value body) { body_ = std::move(body); }
  void setMethod(HttpMethod method) { method_ = method; }
  void setGroupBy(std::optional<std::string> field) { groupBy_ = std::move(field); }
  void setFilterTree(Value tree) { filterTree_ = std::move(tree); }
  void clearFilters();
  void addRelation(std::string path) { relations_.push_back(std::move(path)); }
  void addRelations(const std::vector<std::string>& paths);
  void removeRelation(std::string_view path);
  void setPage(double page) { page_ = page; }
  void setPageSize(double pageSize) { pageSize_ = pageSize; }
  // Stores "<field>-<direction>".
  void setOrderBy(std::string_view field, std::string_view direction = "ASC");
  void addIdToDelete(std::string id) { idsToDelete_.push_back(std::move(id)); }
  void addIdsToDelete(const std::vector<std::string>& ids);
  void removeIdToDelete(std::string_view id);
  void removeIdsToDelete(const std::vector<std::string>& ids);
  void setDeleteRelations(std::vector<std::string> relations) { deleteRelations_ = std::move(relations); }
  const std::vector<std::string>& getFieldsParametersAsArray() const { return fields_; }

  HttpMethod method() const { return method_; }
  const std::string& entityName() const { return entityName_; }
  const std::string& endpoint() const { return endpoint_; }
  const Value& filterTree() const { return filterTree_; }
  const std::vector<std::string>& relations() const { return relations_; }
  double page() const { return page_; }
  double pageSize() const { return pageSize_; }
  const std::optional<std::string>& orderBy() const { return orderBy_; }
  const std::optional<std::string>& groupBy() const { return groupBy_; }

  // The query body, its eight keys always present.
  Value queryBody() const;
  // The request `send` would make. Errors: "ID is required for DELETE method" for a delete
  // without ids, "Unsupported method" for PUT.
  Result<RequestDescriptor> request() const;
  // GET <root><entity>/props and GET <root><entity>/countfield/<prop>?count=..&orderBy=..
  // (the values percent-encoded so that none can change the request's path or query).
  RequestDescriptor entityPropsRequest() const;
  RequestDescriptor countFieldRequest(std::string_view prop, std::string_view count = {},
                                      std::string_view orderBy = {}) const;
  // The result of `send` for this method from the page's answer.
  SendOutcome readAnswer(HttpAnswer answer) const;

 private:
  RequestDescriptor describe(std::string method, std::string resource, bool withConnection) const;

  double page_ = 1;
  double pageSize_ = 10;
  Value filterTree_;
  std::vector<std::string> fields_;
  std::vector<std::string> relations_;
  std::vector<std::string> virtuals_;
  std::optional<std::string> orderBy_;
  std::optional<std::string> groupBy_;
  std::vector<std::string> idsToDelete_;
  std::vector<std::string> deleteRelations_;
  HttpMethod method_;
  Transport transport_;
  std::string endpoint_;
  std::string entityName_;
  Value body_;
};

// The result of `send` for a method and an answer (what QueryBuilder::readAnswer does).
SendOutcome readSendAnswer(HttpMethod method, HttpAnswer answer);

// ---- The user message of a failed batch.

// Removes every GUID with one quote or guillemet directly around it, then collapses runs of
// white space, removes white space before . , ; : ! ? and trims.
std::string stripGuids(std::string_view text);
// The texts of a skipped record's Errors (a text, a list, or an object of texts and lists;
// keys named "id" in any case skipped), cleaned by stripGuids, empty ones dropped, repeats
// removed.
std::vector<std::string> flattenErrorTexts(const Value& errors);
// The refusals' messages (repeats kept), the blocking reasons and the skipped records' errors
// (repeats dropped), else the answer's Message, joined by line breaks; "Erreur serveur"
// when there is nothing.
std::string collectBatchErrors(const Value& answer);
// Id (as text, "" when missing) to its cleaned distinct messages, entries of one Id merged,
// in order of first appearance.
std::vector<std::pair<std::string, std::vector<std::string>>> collectErrorsById(const Value& skippedModels);

// ---- Comparing records for change batches.

bool isValueChanged(const Value& a, const Value& b);
// {key, value} of each key of `original` (in its order) whose value differs in `current`,
// value being the current one (undefined when `current` lacks the key). InvalidArgument
// "The 2 models must be of the same type." unless both are records.
Result<std::vector<std::pair<std::string, Value>>> getAllModifiedProperties(const Value& original,
                                                                           const Value& current);

// The sort key of a field: a foreign key whose related entity has a display description
// sorts by that record's display field ("ClientTypeId" → "ClientType.Label").
std::string resolveSortField(std::string_view field);

}  // namespace vorlane::store
