// An input stream over an embedded asset that decompresses its brotli data on each read.
#include "gtk_asset_stream.hpp"

#include <brotli/decode.h>

namespace vorlane::desktop {
namespace {

struct AssetStream {
  GInputStream parent;
  BrotliDecoderState* decoder;
  const uint8_t* next;
  size_t left;
  gboolean done;
};

struct AssetStreamClass {
  GInputStreamClass parent;
};

G_DEFINE_TYPE(AssetStream, asset_stream, G_TYPE_INPUT_STREAM)

gssize readAsset(GInputStream* stream, void* buffer, gsize count, GCancellable*, GError** error) {
  auto* self = reinterpret_cast<AssetStream*>(stream);
  if (self->done || count == 0) return 0;
  size_t room = count;
  auto* out = static_cast<uint8_t*>(buffer);
  // Until the buffer holds something: a step of the decoder may consume input only.
  while (room == count) {
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(self->decoder, &self->left, &self->next, &room, &out, nullptr);
    if (result == BROTLI_DECODER_RESULT_SUCCESS) {
      self->done = TRUE;
      break;
    }
    if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) break;
    // All the input is there from the start: wanting more means it was cut short.
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_INVALID_DATA, "the embedded asset could not be decompressed");
    return -1;
  }
  return static_cast<gssize>(count - room);
}

void finalizeAsset(GObject* object) {
  BrotliDecoderDestroyInstance(reinterpret_cast<AssetStream*>(object)->decoder);
  G_OBJECT_CLASS(asset_stream_parent_class)->finalize(object);
}

void asset_stream_class_init(AssetStreamClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = finalizeAsset;
  G_INPUT_STREAM_CLASS(klass)->read_fn = readAsset;
}

void asset_stream_init(AssetStream* self) {
  self->decoder = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  self->next = nullptr;
  self->left = 0;
  self->done = FALSE;
}

}  // namespace

GInputStream* newAssetStream(const EmbeddedAsset& asset) {
  auto* stream = static_cast<AssetStream*>(g_object_new(asset_stream_get_type(), nullptr));
  stream->next = reinterpret_cast<const uint8_t*>(asset.compressed.data());
  stream->left = asset.compressed.size();
  return G_INPUT_STREAM(stream);
}

}  // namespace vorlane::desktop
