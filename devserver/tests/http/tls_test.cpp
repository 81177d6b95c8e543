// The devserver over TLS, with the update host's files: the release manifest and its files
// under /vorlane2/ for a client that trusts the test's own certificate, refused to one that
// does not, and never a file outside the updates folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/options.hpp"
#include "server_fixture.hpp"

namespace vorlane::devserver::testing {
namespace {

namespace fs = std::filesystem;

// Makes certificates for the run, then checks over real TLS connections the update files, the
// sign-in and the hub upgrade, along with what is refused. SetUpTestSuite prepares one folder with
// two key pairs, an `updates` folder and a file outside it; `start` gives a test its own server on
// them, and `ca` names the certificate its clients trust. The tests only read these files, so they
// can share them in any order. The last two tests need no fixture: they check the options and a
// failed start.
void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

class TlsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Made once for the suite, because creating keys starts an outside program; the process id
    // keeps parallel runs apart.
    dir_ = new fs::path(fs::temp_directory_path() / ("vorlane-tls-test-" + std::to_string(::getpid())));
    fs::create_directories(*dir_ / "updates");
    fs::create_directories(*dir_ / "other");
    // A throwaway certificate for 127.0.0.1, trusted only by this test.
    const std::string cmd = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
                            " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                            (*dir_ / "key.pem").string() + "' -out '" + (*dir_ / "cert.pem").string() + "' 2>/dev/null";
    // Needs the openssl program on the PATH. -nodes leaves the key unencrypted, so the server can
    // load it without a passphrase.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // Another one, for a client that trusts the wrong authority.
    const std::string other = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
                              " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                              (*dir_ / "other/key.pem").string() + "' -out '" + (*dir_ / "other/cert.pem").string() +
                              "' 2>/dev/null";
    // It names the same address as the first certificate, so a client that trusts it refuses the
    // server for its signer, not for its name.
    ASSERT_EQ(std::system(other.c_str()), 0);
    writeFile(*dir_ / "updates/update.json", R"({"version":"2026.9.7","platforms":{}})");
    std::string binary(70000, '\0');
    // Each byte is the low eight bits of i * 7: byte 1 is 7, byte 37 is 259 - 256 = 3. Byte 0 is
    // zero, which would cut the file short if it were handled as a C string.
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 7);
    writeFile(*dir_ / "updates/vorlane-2026.9.7", binary);
    writeFile(*dir_ / "secret.txt", "not for download");
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    // The error_code form does not throw, so a failed removal cannot fail the suite.
    fs::remove_all(*dir_, ec);
    delete dir_;
  }

  // The result is built directly in the caller's variable, so RunningServer need not be movable.
  // Each call starts a separate server on the shared files.
  static RunningServer start() {
    Options o = testOptions();
    o.updatesDir = (*dir_ / "updates").string();
    HttpServerOptions http;
    http.tlsCertificateFile = (*dir_ / "cert.pem").string();
    http.tlsKeyFile = (*dir_ / "key.pem").string();
    return RunningServer(o, http);
  }
  // The certificate is self-signed, so the same file serves as the authority that vouches for it.
  static std::string ca() { return (*dir_ / "cert.pem").string(); }
  static fs::path* dir_;
};

fs::path* TlsTest::dir_ = nullptr;

TEST_F(TlsTest, ServesTheManifestAndItsFilesOverHttps) {
  auto server = start();
  auto manifest = httpsRequest(server.port(), "GET", "/vorlane2/update.json", ca());
  EXPECT_EQ(manifest.status, 200);
  EXPECT_EQ(manifest.body, R"({"version":"2026.9.7","platforms":{}})");
  auto file = httpsRequest(server.port(), "GET", "/vorlane2/vorlane-2026.9.7", ca());
  ASSERT_EQ(file.status, 200);
  EXPECT_EQ(file.body.size(), 70000u);
  // Read as unsigned, because a plain char may be signed and bytes above 127 would then compare as
  // negative.
  EXPECT_EQ(static_cast<unsigned char>(file.body[1]), 7);
  const std::string* length = file.header("Content-Length");
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(*length, "70000");
  // The services answer over TLS as well.
  EXPECT_EQ(httpsRequest(server.port(), "GET", "/health", ca()).status, 200);
}

TEST_F(TlsTest, ServesNothingOutsideTheUpdatesFolder) {
  auto server = start();
  // Besides a missing file, these try `..` plain and encoded, the folder itself, and a longer name
  // that merely begins with the prefix.
  for (const char* target : {"/vorlane2/missing.json", "/vorlane2/../secret.txt", "/vorlane2/%2e%2e/secret.txt",
                             "/vorlane2/", "/vorlane2x/update.json"}) {
    auto r = httpsRequest(server.port(), "GET", target, ca());
    EXPECT_EQ(r.status, 404) << target;
    EXPECT_EQ(r.body.find("not for download"), std::string::npos) << target;
  }
  // The file exists and a GET would serve it, so the refusal is about the method.
  EXPECT_EQ(httpsRequest(server.port(), "POST", "/vorlane2/update.json", ca()).status, 405);
}

TEST_F(TlsTest, RefusesClientsThatDoNotTrustItAndPlainHttp) {
  auto server = start();
  // The client gives up during the handshake, before it has sent its request.
  EXPECT_ANY_THROW(httpsRequest(server.port(), "GET", "/vorlane2/update.json", (*dir_ / "other/cert.pem").string()));
  HttpResponse plain;
  // A TLS port may cut a plain connection or answer it with an error; both pass, and only a 200
  // fails the test.
  try {
    plain = httpRequest(server.port(), "GET", "/vorlane2/update.json");
  } catch (const std::exception&) {
    plain.status = 0;
  }
  EXPECT_NE(plain.status, 200);
}

TEST_F(TlsTest, SignsInAndUpgradesTheHubOverTls) {
  auto server = start();
  AuthService& auth = server.app().auth();
  const std::string customer = auth.addCustomer("Thermiservice Lyon");
  auth.addAccount("claire", "claire@example.test", "User", customer, "pw", false);
  auto login = httpsRequest(server.port(), "POST", "/auth/api/auth/login", ca(), R"({"Email":"claire","Password":"pw"})");
  ASSERT_EQ(login.status, 200) << login.body;
  Value answer = Value::parse(login.body);
  const std::string token = answer["token"];
  // The negotiation and the upgrade both carry this query, with the ids of the user who signed in.
  const std::string query = "?userId=" + answer["user"]["id"].get<std::string>() + "&customerId=" + customer;
  auto negotiated = httpsRequest(server.port(), "POST", "/api/hubs/customerListLiveData/negotiate" + query + "&negotiateVersion=1",
                                 ca(), "", {{"Authorization", "Bearer " + token}});
  ASSERT_EQ(negotiated.status, 200) << negotiated.body;
  const std::string id = Value::parse(negotiated.body)["connectionToken"];
  // The two upgrades differ only in the access token: the real one gives 101, the forged one 401.
  EXPECT_EQ(wssUpgradeStatus(server.port(), "/api/hubs/customerListLiveData" + query + "&id=" + id + "&access_token=" + token, ca()), 101);
  EXPECT_EQ(wssUpgradeStatus(server.port(), "/api/hubs/customerListLiveData" + query + "&id=" + id + "&access_token=forged", ca()), 401);
}

TEST(TlsOptions, CertificateAndKeyGoTogether) {
  // A certificate without its key is an error at parsing, before a server exists.
  const char* onlyCert[] = {"vorlane-devserver", "--tls-cert", "c.pem"};
  EXPECT_TRUE(parseOptions(3, onlyCert).error.has_value());
  const char* both[] = {"vorlane-devserver", "--tls-cert", "c.pem", "--tls-key", "k.pem", "--updates", "/srv/u"};
  auto parsed = parseOptions(7, both);
  EXPECT_FALSE(parsed.error.has_value());
  EXPECT_EQ(parsed.options.tlsKeyFile, "k.pem");
  EXPECT_EQ(parsed.options.updatesDir, std::optional<std::string>("/srv/u"));
}

TEST(TlsServer, RefusesToStartWithAnUnreadableCertificate) {
  HttpServerOptions http;
  http.tlsCertificateFile = "/nonexistent/cert.pem";
  http.tlsKeyFile = "/nonexistent/key.pem";
  HttpServer server(http, [](const HttpRequest&) { return textResponse(200, "x"); });
  // The constructor accepts the paths; the files are missed when listening starts, so that is
  // where a caller must expect the exception.
  EXPECT_THROW(server.listen(), std::runtime_error);
}

}  // namespace
}  // namespace vorlane::devserver::testing
