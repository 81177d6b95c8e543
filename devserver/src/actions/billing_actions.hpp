// The billing server actions, as the devserver answers them: invoices made from delivery notes,
// and the refund of a payment receipt's remainder. Each re-checks what the page checked.
#pragma once

#include <optional>
#include <vector>

#include "store/entity_store.hpp"
#include "http/http.hpp"
#include "store/principal.hpp"

namespace vorlane::devserver {

// The answer of POST invoice/generate-from-delivery-notes or
// paymentReceipt/<id>/refund-remainder; nullopt for any other route. What they write is put in
// `changes`, for the caller to publish.
std::optional<HttpResponse> billingActionRoute(EntityStore& store, const HttpRequest& request, const Principal& who,
                                               const std::vector<std::string>& segs, ChangeLog& changes);

// Whether the text is a UUID (8-4-4-4-12 hexadecimal digits).
bool isUuidText(const std::string& text);

}  // namespace vorlane::devserver
