// The vault's per-install secret in the desktop's secret service (GNOME Keyring, KWallet and
// others speak its D-Bus protocol), through libsecret. Only asked when no secret file exists;
// any failure to reach the service counts as "no service" and the vault uses its file.
#include <libsecret/secret.h>

#include "vorlane/desktop/vault.hpp"

namespace vorlane::desktop {
namespace {

const SecretSchema* schema() {
  static const SecretSchema s = {"com.vorlane.Vorlane-erp.VaultInstallSecret",
                                 SECRET_SCHEMA_NONE,
                                 {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &s;
}

constexpr const char* kApplication = "com.vorlane.Vorlane-erp";

// The service is asked only when its bus name has an owner: starting one through D-Bus
// activation could wait on a keyring that never comes in a headless session.
bool serviceRunning() {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    g_clear_error(&error);
    return false;
  }
  GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                                "NameHasOwner", g_variant_new("(s)", "org.freedesktop.secrets"),
                                                G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
  g_object_unref(bus);
  if (!reply) {
    g_clear_error(&error);
    return false;
  }
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned;
}

class SecretServiceStore final : public InstallSecretStore {
 public:
  std::optional<std::string> lookup() override {
    if (!serviceRunning()) return std::nullopt;
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "application", kApplication, nullptr);
    if (error) {
      g_message("vault: the secret service could not be read: %s", error->message);
      g_error_free(error);
      return std::nullopt;
    }
    std::string out = found ? found : "";
    if (found) secret_password_free(found);
    return out;
  }

  bool store(const std::string& secret) override {
    GError* error = nullptr;
    const gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, "Vorlane2 : clé du coffre des identifiants",
                                                   secret.c_str(), nullptr, &error, "application", kApplication, nullptr);
    if (error) {
      g_message("vault: the secret service could not keep the install secret: %s", error->message);
      g_error_free(error);
    }
    return ok;
  }
};

}  // namespace

InstallSecretStore* desktopSecretService() {
  static SecretServiceStore store;
  return &store;
}

}  // namespace vorlane::desktop
