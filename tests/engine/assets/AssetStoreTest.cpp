/*
 * Checks the asset store against small files written into temporary roots: how a path without
 * extension becomes a typed asset, what gives null, how long the cache keeps things and which root
 * is read. Png and Wav build valid files in memory, so the expected pixels and samples are known
 * exactly. The tests share process-wide state (the store's root, the run options and the switches
 * for wanted samples and pixels), so those that change an option or a switch put it back before
 * they end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <stb_image_write.h>

#include "engine/assets/AssetStore.h"
#include "engine/core/RunOptions.h"
#include "TempAssets.h"

using namespace Engine;

namespace {

// An RGBA picture of one red value whose green counts the pixels row by row, so a test can tell
// which pixel it got: in a picture 4 wide, (1, 1) is pixel 1 * 4 + 1 = 5 and reads (r, 5, 0, 255).
// Green wraps after 256 pixels.
std::string Png(int w, int h, uint8_t r) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = r;
    px[i + 1] = static_cast<uint8_t>(i / 4);
    px[i + 2] = 0;
    px[i + 3] = 255;
  }
  std::string out;
  // The writer hands over the encoded bytes through a callback, possibly in several pieces, so
  // each is appended to out.
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
      },
      &out, w, h, 4, px.data(), w * 4);
  return out;
}

// A RIFF WAVE file of 16-bit PCM.
std::string Wav(int channels, int rate, const std::vector<int16_t>& samples) {
  // Both helpers copy a number's bytes in the machine's own order, which matches the little-endian
  // fields of RIFF on a little-endian machine.
  auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<char*>(&v), 4); };
  auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<char*>(&v), 2); };
  std::string data(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
  // The fields add up to the 16 bytes announced before them in body: 2 + 2 + 4 + 4 + 2 + 2. For
  // stereo at 22050 Hz the byte rate is 22050 * 2 * 2 = 88200 and a frame takes 4 bytes.
  std::string fmt = u16(1) + u16(static_cast<uint16_t>(channels)) + u32(rate) +
                    u32(rate * channels * 2) + u16(static_cast<uint16_t>(channels * 2)) + u16(16);
  std::string body = "WAVE" + std::string("fmt ") + u32(16) + fmt + "data" +
                     u32(static_cast<uint32_t>(data.size())) + data;
  // The RIFF size leaves out the tag and the size field itself. Six samples are 12 bytes of data,
  // so body is 4 + 8 + 16 + 8 + 12 = 48.
  return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

}  // namespace

TEST(AssetStoreTest, LoadsEachTypeByPathWithoutExtension) {
  TempAssets a;
  a.Write("Texts/Hello.txt", "hi there");
  a.Write("Configs/Game.json", R"({"version": 3, "speed": 1.5})");
  a.Write("UI/Icon.png", Png(4, 2, 200));
  a.Write("UI/Panel.sprite.json", R"({"image": "UI/Icon", "rect": [1, 0, 2, 2],
                                      "border": [1, 0, 1, 0]})");
  a.Write("Sounds/Beep.wav", Wav(2, 22050, {1, -1, 2, -2, 3, -3}));
  a.Write("Fonts/Main.ttf", "not really a font, just bytes");
  a.Write("Materials/Road.mat.json",
          R"({"shader": "Unlit", "colours": {"colour": [1, 0, 0]}, "floats": {"gloss": 0.25},
              "textures": {"mainTexture": "UI/Icon"}})");
  a.Write("Meshes/Tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");

  EXPECT_EQ(AssetStore::Load<TextAsset>("Texts/Hello")->text, "hi there");
  EXPECT_EQ(AssetStore::Load<JsonAsset>("Configs/Game")->value["version"], 3);
  // A JSON file is also text.
  EXPECT_NE(AssetStore::Load<TextAsset>("Configs/Game")->text.find("speed"), std::string::npos);

  auto img = AssetStore::Load<Image>("UI/Icon");
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 4);
  EXPECT_EQ(img->height, 2);
  // 4 * 2 pixels of 4 bytes each.
  EXPECT_EQ(img->pixels.size(), 32u);
  EXPECT_EQ(img->PixelAt(1, 1), glm::u8vec4(200, 5, 0, 255));

  // The same path gives an Image or a Sprite by the type asked for; with no sprite file beside it,
  // the picture becomes a sprite covering all of it.
  auto whole = AssetStore::Load<Sprite>("UI/Icon");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->rect, glm::vec4(0, 0, 4, 2));
  EXPECT_EQ(whole->image, img);  // the image is shared through the cache
  auto panel = AssetStore::Load<Sprite>("UI/Panel");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->rect, glm::vec4(1, 0, 2, 2));
  EXPECT_TRUE(panel->HasBorder());
  // The rect starts at x = 1 in an image 4 wide, so u is 1 / 4.
  EXPECT_EQ(panel->UvMin(), glm::vec2(0.25f, 0));

  auto clip = AssetStore::Load<AudioClip>("Sounds/Beep");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->channels, 2);
  EXPECT_EQ(clip->frequency, 22050);
  EXPECT_EQ(clip->samples, (std::vector<int16_t>{1, -1, 2, -2, 3, -3}));
  // Six samples over two channels make three frames.
  EXPECT_EQ(clip->FrameCount(), 3u);

  // The bytes are stored without being parsed as a font, so any content loads; the count is the
  // length of the text written above.
  EXPECT_EQ(AssetStore::Load<Font>("Fonts/Main")->bytes.size(), 29u);

  auto mat = AssetStore::Load<Material>("Materials/Road");
  ASSERT_TRUE(mat);
  EXPECT_EQ(mat->Shader(), "Unlit");
  // The file gives three numbers for the colour; the missing alpha reads as 1.
  EXPECT_EQ(mat->Colour(), glm::vec4(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(mat->GetFloat("gloss"), 0.25f);
  EXPECT_EQ(mat->GetTexture(Material::kMainTexture), "UI/Icon");

  auto mesh = AssetStore::Load<Mesh>("Meshes/Tri");
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->TriangleCount(), 1u);
  EXPECT_TRUE(a.errors.empty());
}

TEST(AssetStoreTest, MissingBadAndRefusedAssetsGiveNone) {
  TempAssets a;
  a.Write("Configs/Broken.json", "{\"a\": ");
  a.Write("UI/Broken.png", "not a png");
  // The right tags but no chunks after them, so the failure comes from the missing format and data
  // rather than from an unknown file type.
  a.Write("Sounds/Broken.wav", "RIFFxxxxWAVE");
  a.Write("Sounds/Broken2.ogg", "OggS nonsense");
  a.Write("Secret.txt", "outside");

  EXPECT_EQ(AssetStore::Load<TextAsset>("Texts/Nothing"), nullptr);
  EXPECT_TRUE(a.errors.empty());  // a missing asset is not an error of the store's
  EXPECT_EQ(AssetStore::Load<JsonAsset>("Configs/Broken"), nullptr);
  EXPECT_EQ(AssetStore::Load<Image>("UI/Broken"), nullptr);
  EXPECT_EQ(AssetStore::Load<AudioClip>("Sounds/Broken"), nullptr);
  EXPECT_EQ(AssetStore::Load<AudioClip>("Sounds/Broken2"), nullptr);
  // One error for each of the four broken files, and still none for the missing one.
  EXPECT_EQ(a.errors.size(), 4u);
  EXPECT_TRUE(a.Logged("Configs/Broken.json"));
  // Paths stay inside the root.
  EXPECT_EQ(AssetStore::Load<TextAsset>("Configs/../../etc/passwd"), nullptr);
  EXPECT_EQ(AssetStore::Load<TextAsset>("/etc/passwd"), nullptr);
  // Secret.txt does exist directly under the root, where this path would lead. Null therefore
  // shows that a path with .. is refused even when it would land back inside.
  EXPECT_EQ(AssetStore::Load<TextAsset>("Configs/../Secret"), nullptr);
  // Failed loads leave no entry behind, not even an empty one.
  EXPECT_EQ(AssetStore::CachedCount(), 0u);
}

TEST(AssetStoreTest, CacheKeepsOneCopyUntilNothingHoldsIt) {
  TempAssets a;
  a.Write("UI/Icon.png", Png(2, 2, 10));
  a.Write("Texts/A.txt", "a");

  auto sprite = AssetStore::Load<Sprite>("UI/Icon");  // holds the image too
  auto text = AssetStore::Load<TextAsset>("Texts/A");
  EXPECT_EQ(AssetStore::Load<TextAsset>("Texts/A"), text);
  // The sprite, the image it loaded for itself and the text.
  EXPECT_EQ(AssetStore::CachedCount(), 3u);

  // Everything is still held: the text and the sprite by this test, the image by the sprite.
  EXPECT_EQ(AssetStore::ReleaseUnused(), 0u);
  sprite.reset();
  // One call has to free both, although the image only becomes unused once the sprite has gone.
  EXPECT_EQ(AssetStore::ReleaseUnused(), 2u);  // the sprite, then the image it held
  EXPECT_EQ(AssetStore::CachedCount(), 1u);

  // A released asset is read again from disk.
  std::weak_ptr<TextAsset> old = text;
  // text still holds the old content here, so the new file can only be seen after the reset and
  // release below.
  a.Write("Texts/A.txt", "changed");
  text.reset();
  AssetStore::ReleaseUnused();
  EXPECT_TRUE(old.expired());
  EXPECT_EQ(AssetStore::Load<TextAsset>("Texts/A")->text, "changed");
}

TEST(AssetStoreTest, ReleasedDocumentsAreReusedOnlyWhileTheirFileIsUnchanged) {
  TempAssets a;
  a.Write("Configs/A.json", R"({"v":1})");

  // Documents differ from the texts above: a release takes them out of the cache but may keep them
  // alive aside. The weak pointer watches this without holding the document itself.
  auto doc = AssetStore::Load<JsonAsset>("Configs/A");
  std::weak_ptr<JsonAsset> first = doc;
  doc.reset();
  EXPECT_EQ(AssetStore::ReleaseUnused(), 1u);
  EXPECT_EQ(AssetStore::CachedCount(), 0u);
  // Kept aside and handed out again: the next load parses nothing.
  ASSERT_FALSE(first.expired());
  doc = AssetStore::Load<JsonAsset>("Configs/A");
  EXPECT_EQ(doc, first.lock());

  // An edited file is read again.
  a.Write("Configs/A.json", R"({"v":22})");
  // The document has to be let go and released first; while something holds it, a load may be
  // answered from the cache without a look at the file.
  doc.reset();
  AssetStore::ReleaseUnused();
  doc = AssetStore::Load<JsonAsset>("Configs/A");
  EXPECT_EQ(doc->value["v"], 22);
  // The outdated document is dropped once its file has been read anew, not kept beside the new
  // one.
  EXPECT_TRUE(first.expired());

  // Clear frees what was kept aside.
  std::weak_ptr<JsonAsset> second = doc;
  doc.reset();
  AssetStore::ReleaseUnused();
  AssetStore::Clear();
  EXPECT_TRUE(second.expired());
}

// With nothing to hear, Ogg clips keep their bytes and take channels, rate and length from the
// headers: the same figures a full decode gives, for the test tone and shipped effects; bytes
// that are not a whole plain stream still go through the decoder (and its error).
TEST(AssetStoreTest, SilentRunsKeepOggClipsEncodedWithTheirDecodedLength) {
  const std::string source = ZEL_SOURCE_DIR;
  for (const std::string& path :
       {source + "/tests/engine/assets/data/Tone.ogg", source + "/assets/Sounds/Race/Win.ogg",
        source + "/assets/Sounds/Race/Gem.ogg"}) {
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::string error;
    auto decoded = AudioClip::DecodeOgg(bytes, error, true);
    // Takes the same bytes as the decoder above, so the two clips can be compared figure by
    // figure.
    auto kept = AudioClip::KeepOggEncoded(bytes);
    ASSERT_TRUE(decoded && kept) << path;
    EXPECT_TRUE(kept->Streamed());
    EXPECT_EQ(kept->channels, decoded->channels) << path;
    EXPECT_EQ(kept->frequency, decoded->frequency) << path;
    EXPECT_EQ(kept->FrameCount(), decoded->FrameCount()) << path;
    // Cut short, the last page no longer ends the bytes.
    EXPECT_EQ(AudioClip::KeepOggEncoded(bytes.substr(0, bytes.size() - 10)), nullptr) << path;
  }
  // The right tag alone is not enough to be kept encoded.
  EXPECT_EQ(AudioClip::KeepOggEncoded("OggS nonsense"), nullptr);

  TempAssets a;
  std::ifstream in(source + "/tests/engine/assets/data/Tone.ogg", std::ios::binary);
  a.Write("Sounds/Tone.ogg", std::string(std::istreambuf_iterator<char>(in), {}));
  a.Write("Sounds/Broken.ogg", "OggS nonsense");
  // The switch holds for the whole process, so only the two loads stand between turning it off and
  // on.
  AudioClip::SetSamplesWanted(false);
  auto clip = AssetStore::Load<AudioClip>("Sounds/Tone");
  auto broken = AssetStore::Load<AudioClip>("Sounds/Broken");
  // Turned back on before any ASSERT: one that fails returns at once and would leave the later
  // tests without samples.
  AudioClip::SetSamplesWanted(true);
  ASSERT_TRUE(clip);
  EXPECT_TRUE(clip->Streamed());
  // 0.1 s at 22050 Hz is 2205 frames, known here without decoding.
  EXPECT_EQ(clip->FrameCount(), 2205u);
  EXPECT_EQ(broken, nullptr);
  EXPECT_TRUE(a.Logged("Sounds/Broken.ogg"));
}

// While nothing draws, images load as their size and bytes and decode the first time their
// pixels are asked for; an image whose bytes turn out bad stays empty and says so.
TEST(AssetStoreTest, ImagesNothingDrawsDecodeOnFirstUse) {
  TempAssets a;
  a.Write("UI/Icon.png", Png(4, 2, 200));
  std::string cut = Png(4, 2, 90);
  cut.resize(cut.size() - 20);  // the header stands, the picture data does not
  a.Write("UI/Cut.png", cut);
  Image::SetPixelsWanted(false);
  auto img = AssetStore::Load<Image>("UI/Icon");
  auto bad = AssetStore::Load<Image>("UI/Cut");
  // Back on before the ASSERT, which may return early. The two images keep waiting for their first
  // use even so, as the empty pixels below show.
  Image::SetPixelsWanted(true);
  // The cut image loads as well: its header is whole, and nothing has tried the picture data yet.
  ASSERT_TRUE(img && bad);
  EXPECT_EQ(img->width, 4);
  EXPECT_EQ(img->height, 2);
  EXPECT_TRUE(img->pixels.empty());
  // Asking for one pixel decodes the whole image, so the 32 bytes are there afterwards.
  EXPECT_EQ(img->PixelAt(1, 1), glm::u8vec4(200, 5, 0, 255));
  EXPECT_EQ(img->pixels.size(), 32u);
  EXPECT_TRUE(a.errors.empty());
  // Only now does the damage show; the pixel read after it gives zeros instead of failing.
  EXPECT_FALSE(bad->EnsurePixels());
  EXPECT_EQ(bad->PixelAt(0, 0), glm::u8vec4(0));
  EXPECT_TRUE(a.Logged("UI/Cut"));
}

TEST(AssetStoreTest, ListsFoldersAndFindsTheRoot) {
  TempAssets a;
  a.Write("Game/Heroes/Hero_2.prefab.json", "{}");
  a.Write("Game/Heroes/Hero_1.prefab.json", "{}");
  a.Write("Game/Heroes/Hero_1.png", "");
  a.Write("Game/Heroes/Deep/Hero_3.prefab.json", "{}");
  // Hero_2 was written first, yet the list comes sorted by path. The picture is left out by type
  // and Hero_3 by its deeper folder.
  EXPECT_EQ(AssetStore::ListOf<Prefab>("Game/Heroes"),
            (std::vector<std::string>{"Game/Heroes/Hero_1", "Game/Heroes/Hero_2"}));
  EXPECT_EQ(AssetStore::ListOf<Prefab>("Game/Heroes", true).size(), 3u);
  EXPECT_EQ(AssetStore::List("Game/Heroes").size(), 2u);  // Hero_1 once for both files
  EXPECT_EQ(AssetStore::AssetPathOf(a.Root() / "Game/Heroes/Hero_1.prefab.json"),
            "Game/Heroes/Hero_1");

  // Without an override the run's flag wins over the environment.
  AssetStore::SetRoot({});
  // The options belong to the whole process, so the old value is kept and put back for the tests
  // that follow.
  std::string saved = RunOptions::Current().assetsDir;
  RunOptions::Current().assetsDir = a.Root().string();
  EXPECT_EQ(AssetStore::Root(), a.Root());
  RunOptions::Current().assetsDir = saved;
  EXPECT_FALSE(AssetStore::Root().empty());  // ZEL_ASSETS or the folder next to the build
}

TEST(AssetStoreTest, MovingTheRootDropsWhatCameFromTheOldOne) {
  TempAssets a, b;
  a.Write("Texts/Which.txt", "a");
  b.Write("Texts/Which.txt", "b");
  // Clears the root set directly on the store, which would win over assetsDir and hide the moves
  // below.
  AssetStore::SetRoot({});
  std::string saved = RunOptions::Current().assetsDir;
  RunOptions::Current().assetsDir = a.Root().string();
  auto first = AssetStore::Load<TextAsset>("Texts/Which");
  RunOptions::Current().assetsDir = b.Root().string();
  // The same path with no Clear in between: if the store did not notice the new root, the cached
  // "a" would come back here.
  auto second = AssetStore::Load<TextAsset>("Texts/Which");
  RunOptions::Current().assetsDir = saved;
  ASSERT_TRUE(first && second);
  // The first text outlives the move because the test still holds it.
  EXPECT_EQ(first->text, "a");
  EXPECT_EQ(second->text, "b");
}

TEST(AssetStoreTest, OggVorbisDecodesToSamples) {
  TempAssets a;
  std::ifstream in(std::string(ZEL_SOURCE_DIR) + "/tests/engine/assets/data/Tone.ogg",
                   std::ios::binary);
  ASSERT_TRUE(in);
  a.Write("Sounds/Tone.ogg", std::string(std::istreambuf_iterator<char>(in), {}));
  auto clip = AssetStore::Load<AudioClip>("Sounds/Tone");  // 0.1 s of a 440 Hz tone
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->channels, 1);
  EXPECT_EQ(clip->frequency, 22050);
  // The codec is lossy and the length is checked with a margin of 8 frames, about 0.4 ms.
  EXPECT_NEAR(static_cast<double>(clip->FrameCount()), 2205, 8);
  EXPECT_NEAR(clip->Length(), 0.1f, 0.001f);
  int peak = 0;
  for (int16_t s : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  // The loudest sample must lie between 7200 and 8800, so silence or wrongly scaled samples fail
  // even when the length is right.
  EXPECT_NEAR(peak, 8000, 800);
}
