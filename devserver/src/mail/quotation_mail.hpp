// "Envoyer par email" of a completed quotation: the mail to its paying client, with the
// quotation as a PDF, kept in the outbox; the quotation is then stamped as e-mailed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/entity_store.hpp"
#include "http/http.hpp"
#include "mail/mail_outbox.hpp"

namespace vorlane::devserver {

// POST quotation/<id>/send-email; nullopt for any other route.
std::optional<HttpResponse> quotationMailRoute(EntityStore& store, const HttpRequest& request, const Principal& who,
                                               const std::vector<std::string>& segs, ChangeLog& changes, const MailOutbox& outbox);

}  // namespace vorlane::devserver
