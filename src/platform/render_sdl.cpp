// The renderer on SDL2's 2D renderer. Every sprite becomes textured triangles projected on
// the CPU (SDL_RenderGeometry), so the orthographic main view and the perspective lane view
// share one path; consecutive sprites of one sheet and blend go out in one call.
//
// The frame is drawn into a 1280 x 720 target texture: screenshots and read-back are
// always at game resolution, and a window shows the target scaled with its aspect kept.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "build_settings.h"
#include "platform/input.h"
#include "platform/render_text.h"
#include "platform/render_view.h"
#include "platform/renderer.h"

namespace platform {

namespace {

using render::Affine;
using render::CameraView;
using render::kFrameHeight;
using render::kFrameWidth;

// UI rectangles are in display pixels (914 x 514); one display pixel is 1.4 game pixels.
constexpr float kDisplayToFrame = 1.4f;

// Finest grid a perspective quad is cut into; affine texturing inside each cell then stays
// within a fraction of a texel for the depth ranges the lane view shows.
constexpr int kMaxSubdivisions = 16;

std::uint8_t ToByte(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 255;
  return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

struct DrawItem {
  const SpriteRenderer* renderer;
  Affine world;
};

// Premultiplied alpha lets one blend serve both materials: a normal sprite brings its
// alpha, so the picture behind is covered by it; an additive one brings alpha 0, so the
// picture behind stays and the colour adds. Neighbouring sprites of one sheet then go out
// in one draw whatever their material, which keeps the draws few on Mesa's rasteriser.
SDL_BlendMode PremultipliedBlend() {
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                    SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                    SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

class SdlRenderer final : public Renderer {
 public:
  SdlRenderer(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* target, RenderTarget kind,
              bool premultiplied, std::string description)
      : window_(window), renderer_(renderer), target_(target), kind_(kind), premultiplied_(premultiplied),
        description_(std::move(description)),
        text_(std::make_unique<render::TextCache>(renderer, ZT_FONT_PATH)) {
    SDL_SetRenderTarget(renderer_, target_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }

  ~SdlRenderer() override {
    // Every texture goes before the renderer that owns it.
    text_.reset();
    for (auto& [id, t] : textures_) Release(t);
    textures_.clear();
    if (target_) SDL_DestroyTexture(target_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void Render(const Scene& scene) override;
  bool ReadFrame(FrameImage* out) override;
  std::string description() const override { return description_; }
  SDL_Window* window() const override { return window_; }
  ViewRect viewport() const override;

 private:
  // The part of a frame that holds any visible texel, with one texel of margin for the
  // filtering; drawing only that part leaves the picture as it is and saves fill.
  struct Trim {
    int x = 0, y = 0, w = 0, h = 0;
  };
  // A sheet's pixels go up once, on first use, and stay while the sheet lives.
  struct CachedTexture {
    std::weak_ptr<const Image> image;
    const Image* raw = nullptr;
    SDL_Texture* texture = nullptr;
    bool failed = false;
    std::unordered_map<std::uint64_t, Trim> trims;   // by frame rectangle
  };
  // Triangles of one sprite, indices from 0.
  struct Built {
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    std::vector<float> depth;   // of the grid's vertices, when cut into cells
  };

  CachedTexture* CacheFor(const std::shared_ptr<const Image>& image);
  SDL_Texture* Upload(const Image& image);
  static void Release(CachedTexture& c);
  static Trim TrimOf(CachedTexture& tex, const Sprite& sp);
  void PurgeTextures();
  void CollectSprites(const Scene& scene);
  void DrawThroughCamera(const SceneObject& camObject, const Camera& cam);
  // False when nothing of the sprite is in view.
  bool BuildSprite(const CameraView& view, const DrawItem& item, const Trim& trim, Built* out);
  void Flush();
  void DrawText(const Scene& scene);
  void Present();

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* target_;
  RenderTarget kind_;
  bool premultiplied_;   // false on renderers without custom blending (SDL's software one)
  std::string description_;
  std::unique_ptr<render::TextCache> text_;
  std::unordered_map<std::uint64_t, CachedTexture> textures_;
  std::uint64_t frames_ = 0;

  std::vector<DrawItem> items_;
  // Pending batch: one texture, one blend mode.
  SDL_Texture* batchTexture_ = nullptr;
  SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
  Built built_;
};

void SdlRenderer::Release(CachedTexture& c) {
  if (c.texture) SDL_DestroyTexture(c.texture);
  c.texture = nullptr;
}

SdlRenderer::CachedTexture* SdlRenderer::CacheFor(const std::shared_ptr<const Image>& image) {
  auto it = textures_.find(image->id);
  if (it != textures_.end()) {
    if (it->second.raw == image.get() && !it->second.image.expired()) return &it->second;
    Release(it->second);
    textures_.erase(it);
  }
  CachedTexture& c = textures_[image->id];
  c.image = image;
  c.raw = image.get();
  c.failed = image->rgba.size() != std::size_t(image->width) * image->height * 4;
  return &c;
}

SDL_Texture* SdlRenderer::Upload(const Image& image) {
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     image.width, image.height);
  if (!t) return nullptr;
  if (premultiplied_) {
    std::vector<std::uint8_t> px(image.rgba);
    for (std::size_t i = 0; i < px.size(); i += 4) {
      const unsigned a = px[i + 3];
      for (int c = 0; c < 3; ++c) px[i + c] = std::uint8_t((px[i + c] * a + 127) / 255);
    }
    SDL_UpdateTexture(t, nullptr, px.data(), image.width * 4);
    SDL_SetTextureBlendMode(t, PremultipliedBlend());
  } else {
    SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4);
  }
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

SdlRenderer::Trim SdlRenderer::TrimOf(CachedTexture& tex, const Sprite& sp) {
  const Image& img = *sp.image;
  const Trim whole{sp.x, sp.y, sp.w, sp.h};
  if (sp.x < 0 || sp.y < 0 || sp.x + sp.w > img.width || sp.y + sp.h > img.height) return whole;
  if (sp.x > 0xffff || sp.y > 0xffff || sp.w > 0xffff || sp.h > 0xffff) return whole;
  const std::uint64_t key = (std::uint64_t(sp.x) << 48) | (std::uint64_t(sp.y) << 32) |
                            (std::uint64_t(sp.w) << 16) | std::uint64_t(sp.h);
  auto it = tex.trims.find(key);
  if (it != tex.trims.end()) return it->second;
  int x0 = sp.x + sp.w, y0 = sp.y + sp.h, x1 = sp.x - 1, y1 = sp.y - 1;
  for (int y = sp.y; y < sp.y + sp.h; ++y) {
    const std::uint8_t* row = &img.rgba[(std::size_t(y) * img.width) * 4];
    for (int x = sp.x; x < sp.x + sp.w; ++x) {
      if (row[x * 4 + 3] == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  Trim t;   // all transparent: nothing to draw
  if (x1 >= x0) {
    x0 = std::max(sp.x, x0 - 1);
    y0 = std::max(sp.y, y0 - 1);
    x1 = std::min(sp.x + sp.w - 1, x1 + 1);
    y1 = std::min(sp.y + sp.h - 1, y1 + 1);
    t = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }
  tex.trims.emplace(key, t);
  return t;
}

void SdlRenderer::PurgeTextures() {
  // Sheets replaced by the game (a stage's background) free their textures here.
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.image.expired()) {
      Release(it->second);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlRenderer::CollectSprites(const Scene& scene) {
  items_.clear();
  for (const auto& up : scene.objects()) {
    const SceneObject& o = *up;
    const SpriteRenderer* sr = o.spriteRenderer.get();
    if (!sr || !sr->enabled || o.isUI()) continue;
    const Sprite* sp = sr->sprite.get();
    if (!sp || !sp->image || sp->w <= 0 || sp->h <= 0 || !(sr->color.a > 0.0f)) continue;
    if (!o.activeInHierarchy()) continue;
    items_.push_back({sr, render::WorldMatrix(o)});
  }
  // Objects come in creation order, so a stable sort keeps ties by creation.
  std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.renderer->sortingOrder < b.renderer->sortingOrder;
  });
}

void SdlRenderer::Flush() {
  if (!indices_.empty() && batchTexture_) {
    if (!premultiplied_) SDL_SetTextureBlendMode(batchTexture_, batchBlend_);
    SDL_RenderGeometry(renderer_, batchTexture_, verts_.data(), int(verts_.size()), indices_.data(),
                       int(indices_.size()));
  }
  verts_.clear();
  indices_.clear();
}

bool SdlRenderer::BuildSprite(const CameraView& view, const DrawItem& item, const Trim& trim, Built* out) {
  out->verts.clear();
  out->indices.clear();
  const SpriteRenderer& sr = *item.renderer;
  const Sprite& sp = *sr.sprite;
  const Image& img = *sp.image;
  if (img.width <= 0 || img.height <= 0 || trim.w <= 0 || trim.h <= 0) return false;

  // Corners in world units around the pivot, then through the object and the camera.
  const float ppu = Sprite::kPixelsPerUnit;
  const float left = -sp.pivotX * sp.w / ppu, top = (1.0f - sp.pivotY) * sp.h / ppu;
  const float x0 = left + (trim.x - sp.x) / ppu, x1 = left + (trim.x + trim.w - sp.x) / ppu;
  const float y1 = top - (trim.y - sp.y) / ppu, y0 = top - (trim.y + trim.h - sp.y) / ppu;
  const Vec3 local[4] = {{x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}};  // TL TR BR BL
  Vec3 cam[4];
  float zmin = 1e30f, zmax = -1e30f;
  for (int i = 0; i < 4; ++i) {
    cam[i] = view.ToCamera(item.world.Apply(local[i]));
    if (!std::isfinite(cam[i].x) || !std::isfinite(cam[i].y) || !std::isfinite(cam[i].z)) return false;
    zmin = std::min(zmin, cam[i].z);
    zmax = std::max(zmax, cam[i].z);
  }
  if (zmax < view.nearClip || zmin > view.farClip) return false;

  int n = 1;
  if (!view.orthographic) {
    if (zmin < view.nearClip) {
      n = kMaxSubdivisions;   // cells behind the near plane are dropped below
    } else if (zmax > zmin * 1.0005f) {
      n = std::clamp(int(std::ceil((zmax / zmin - 1.0f) * 32.0f)), 1, kMaxSubdivisions);
    }
  }

  // A magnified frame would pull its neighbour in the sheet (its transparent padding) into
  // its edge pixels, and tiles laid side by side would show seams. Pulling the texture
  // rectangle in by what the magnification needs keeps the samples inside the frame; at
  // one texel per pixel or smaller nothing moves, so unscaled sprites stay sharp.
  float insetX = 0, insetY = 0;
  if (zmin >= view.nearClip) {
    float sp2[4][2];
    for (int i = 0; i < 4; ++i) sp2[i][0] = view.ScreenX(cam[i]), sp2[i][1] = view.ScreenY(cam[i]);
    auto len = [&](int a, int b) { return std::hypot(sp2[a][0] - sp2[b][0], sp2[a][1] - sp2[b][1]); };
    const float magX = std::max(len(0, 1), len(3, 2)) / trim.w;
    const float magY = std::max(len(0, 3), len(1, 2)) / trim.h;
    if (magX > 1.0f) insetX = std::min(0.5f * (1.0f - 1.0f / magX), 0.5f * trim.w);
    if (magY > 1.0f) insetY = std::min(0.5f * (1.0f - 1.0f / magY), 0.5f * trim.h);
  }
  const float u0 = (trim.x + insetX) / img.width, u1 = (trim.x + trim.w - insetX) / img.width;
  const float v0 = (trim.y + insetY) / img.height, v1 = (trim.y + trim.h - insetY) / img.height;
  const bool additive = sr.material && sr.material->blend == Material::Blend::Additive;
  SDL_Color col{ToByte(sr.color.r), ToByte(sr.color.g), ToByte(sr.color.b), ToByte(sr.color.a)};
  if (premultiplied_) {
    const float a = std::clamp(sr.color.a, 0.0f, 1.0f);
    col = {ToByte(std::clamp(sr.color.r, 0.0f, 1.0f) * a), ToByte(std::clamp(sr.color.g, 0.0f, 1.0f) * a),
           ToByte(std::clamp(sr.color.b, 0.0f, 1.0f) * a), additive ? std::uint8_t(0) : ToByte(a)};
  }

  if (n == 1) {
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    SDL_Vertex v[4];
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
      v[i].position = {view.ScreenX(cam[i]), view.ScreenY(cam[i])};
      v[i].color = col;
      v[i].tex_coord = {us[i], vs[i]};
      minX = std::min(minX, v[i].position.x);
      maxX = std::max(maxX, v[i].position.x);
      minY = std::min(minY, v[i].position.y);
      maxY = std::max(maxY, v[i].position.y);
    }
    if (maxX < 0 || minX > kFrameWidth || maxY < 0 || minY > kFrameHeight) return false;
    out->verts.assign(v, v + 4);
    out->indices = {0, 1, 2, 0, 2, 3};
    return true;
  }

  // Projected grid: bilinear over the local quad, each vertex projected on its own.
  const int stride = n + 1;
  std::vector<float>& depth = out->depth;
  depth.assign(std::size_t(stride) * stride, 0.0f);
  for (int j = 0; j <= n; ++j) {
    const float ty = float(j) / n;
    for (int i = 0; i <= n; ++i) {
      const float tx = float(i) / n;
      const Vec3 p{x0 + (x1 - x0) * tx, y1 + (y0 - y1) * ty, 0};
      const Vec3 c = view.ToCamera(item.world.Apply(p));
      SDL_Vertex v;
      depth[std::size_t(j) * stride + i] = c.z;
      if (c.z >= view.nearClip) {
        v.position = {view.ScreenX(c), view.ScreenY(c)};
      } else {
        v.position = {0, 0};
      }
      v.color = col;
      v.tex_coord = {u0 + (u1 - u0) * tx, v0 + (v1 - v0) * ty};
      out->verts.push_back(v);
    }
  }
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const int a = j * stride + i, b = a + 1, c = a + stride, d = c + 1;
      if (depth[a] < view.nearClip || depth[b] < view.nearClip || depth[c] < view.nearClip ||
          depth[d] < view.nearClip)
        continue;
      const int idx[6] = {a, b, d, a, d, c};
      out->indices.insert(out->indices.end(), idx, idx + 6);
    }
  }
  return !out->indices.empty();
}

void SdlRenderer::DrawThroughCamera(const SceneObject& camObject, const Camera& cam) {
  const CameraView view = CameraView::For(camObject, cam);
  for (const DrawItem& item : items_) {
    CachedTexture* cached = CacheFor(item.renderer->sprite->image);
    if (cached->failed) continue;
    if (!BuildSprite(view, item, TrimOf(*cached, *item.renderer->sprite), &built_)) continue;
    if (!cached->texture) cached->texture = Upload(*cached->raw);
    SDL_Texture* tex = cached->texture;
    if (!tex) {
      cached->failed = true;
      continue;
    }
    const MaterialPtr& mat = item.renderer->material;
    SDL_BlendMode blend = PremultipliedBlend();
    if (!premultiplied_) {
      blend = mat && mat->blend == Material::Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    }
    if (tex != batchTexture_ || blend != batchBlend_) {
      Flush();
      batchTexture_ = tex;
      batchBlend_ = blend;
    }
    const int base = int(verts_.size());
    verts_.insert(verts_.end(), built_.verts.begin(), built_.verts.end());
    for (int i : built_.indices) indices_.push_back(base + i);
  }
  Flush();
}

void SdlRenderer::DrawText(const Scene& scene) {
  for (const auto& up : scene.objects()) {
    const SceneObject& o = *up;
    if (!o.rect || (!o.text && !o.inputField)) continue;
    // An input field shows its own text in the style of its label, when it has one.
    const std::string& content = o.inputField ? o.inputField->text : o.text->text;
    if (content.empty() || !o.activeInHierarchy()) continue;
    static const TextLabelWidget kDefaultStyle;
    const TextLabelWidget& style = o.text ? *o.text : kDefaultStyle;
    if (!(style.color.a > 0.0f)) continue;
    // Sizes beyond a screen's height are a broken scene value, not a text to render.
    const float size = style.fontSize * kDisplayToFrame;
    if (!(size >= 1.0f && size <= kFrameHeight)) continue;
    const int px = int(std::lround(size));
    const render::TextCache::Entry* e = text_->Get(content, px, style.align);
    if (!e) continue;

    // The rectangle in display pixels (origin bottom left) onto the frame (origin top left);
    // the text hangs from the rectangle's top edge.
    const Vec3 pos = o.WorldPosition();
    const float left = (pos.x - o.rect->pivot.x * o.rect->size.x) * kDisplayToFrame;
    const float width = o.rect->size.x * kDisplayToFrame;
    const float top = kFrameHeight - (pos.y + (1.0f - o.rect->pivot.y) * o.rect->size.y) * kDisplayToFrame;
    float x = left;
    if (style.align == TextLabelWidget::Align::Center) x = left + (width - e->width) / 2.0f;
    if (style.align == TextLabelWidget::Align::Right) x = left + width - e->width;
    const SDL_FRect dst{std::round(x), std::round(top), float(e->width), float(e->height)};
    SDL_SetTextureColorMod(e->texture, ToByte(style.color.r), ToByte(style.color.g), ToByte(style.color.b));
    SDL_SetTextureAlphaMod(e->texture, ToByte(style.color.a));
    SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
  }
}

void SdlRenderer::Render(const Scene& scene) {
  SDL_SetRenderTarget(renderer_, target_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);

  CollectSprites(scene);
  std::vector<std::pair<const SceneObject*, const Camera*>> cams;
  for (const auto& up : scene.objects()) {
    if (up->camera && up->camera->enabled && up->activeInHierarchy()) cams.push_back({up.get(), up->camera.get()});
  }
  std::stable_sort(cams.begin(), cams.end(),
                   [](const auto& a, const auto& b) { return a.second->depth < b.second->depth; });
  // Each camera draws over the picture of the ones before it; none clears.
  for (const auto& [obj, cam] : cams) DrawThroughCamera(*obj, *cam);
  batchTexture_ = nullptr;

  DrawText(scene);
  text_->EndFrame();
  if (++frames_ % 120 == 0) PurgeTextures();
  if (kind_ == RenderTarget::Window) Present();
}

ViewRect SdlRenderer::viewport() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const render::Rect r = render::Letterbox(w, h);
  return {r.x, r.y, r.w, r.h};
}

void SdlRenderer::Present() {
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  const render::Rect r = render::Letterbox(ow, oh);
  const SDL_Rect dst{r.x, r.y, r.w, r.h};
  SDL_RenderCopy(renderer_, target_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
  SDL_SetRenderTarget(renderer_, target_);
}

bool SdlRenderer::ReadFrame(FrameImage* out) {
  if (!out) return false;
  out->width = kFrameWidth;
  out->height = kFrameHeight;
  out->rgba.resize(std::size_t(kFrameWidth) * kFrameHeight * 4);
  SDL_SetRenderTarget(renderer_, target_);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->rgba.data(), kFrameWidth * 4) != 0)
    return false;
  // The target is cleared opaque and both blends keep it so: the frame needs no fix-up.
  return true;
}

int DriverIndex(const char* name) {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcasecmp(info.name, name) == 0) return i;
  }
  return -1;
}

std::string GlRendererName() {
  using GetString = const unsigned char* (*)(unsigned);
  auto fn = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!fn) return {};
  const unsigned char* s = fn(0x1F01);   // GL_RENDERER
  return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

std::unique_ptr<Renderer> CreateRenderer(RenderTarget target, std::string* error) {
  auto fail = [&](const std::string& msg) -> std::unique_ptr<Renderer> {
    if (error) *error = msg;
    return nullptr;
  };
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (target == RenderTarget::Offscreen) {
      // Headless: SDL's offscreen driver, which draws through EGL (Mesa) without a display.
      const char* previous = SDL_GetHint(SDL_HINT_VIDEODRIVER);
      const std::string keep = previous ? previous : "";
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
      const int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
      SDL_SetHint(SDL_HINT_VIDEODRIVER, previous ? keep.c_str() : nullptr);
      if (rc != 0) return fail(std::string("no offscreen video: ") + SDL_GetError());
    } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      return fail(std::string("no video: ") + SDL_GetError());
    }
  } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return fail(std::string("no video: ") + SDL_GetError());
  }

  // OpenGL first, then GLES 2, then SDL's software renderer as the last resort; an explicit
  // SDL_RENDER_DRIVER choice is tried before all of them.
  std::vector<std::string> drivers;
  if (const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER); forced && *forced) drivers.push_back(forced);
  for (const char* d : {"opengl", "opengles2", "software"}) {
    if (std::find(drivers.begin(), drivers.end(), d) == drivers.end()) drivers.push_back(d);
  }
  const bool windowed = target == RenderTarget::Window;
  std::string lastError;
  for (const std::string& d : drivers) {
    const int index = DriverIndex(d.c_str());
    if (index < 0) continue;
    const bool gl = d != "software";
    Uint32 flags = windowed ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_HIDDEN;
    if (gl) flags |= SDL_WINDOW_OPENGL;
    const int w = windowed ? int(Input::kDisplayWidth) : kFrameWidth;
    const int h = windowed ? int(Input::kDisplayHeight) : kFrameHeight;
    SDL_Window* win = SDL_CreateWindow("zanterova", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!win) {
      lastError = SDL_GetError();
      continue;
    }
    if (windowed) SDL_SetWindowMinimumSize(win, 160, 90);
    Uint32 rflags = SDL_RENDERER_TARGETTEXTURE | (gl ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE);
    if (windowed) rflags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* r = SDL_CreateRenderer(win, index, rflags);
    if (!r) {
      lastError = SDL_GetError();
      SDL_DestroyWindow(win);
      continue;
    }
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kFrameWidth, kFrameHeight);
    if (!tex) {
      lastError = SDL_GetError();
      SDL_DestroyRenderer(r);
      SDL_DestroyWindow(win);
      continue;
    }
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    bool premultiplied = false;
    if (SDL_Texture* probe = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
      premultiplied = SDL_SetTextureBlendMode(probe, PremultipliedBlend()) == 0;
      SDL_DestroyTexture(probe);
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(r, &info);
    std::string desc = std::string(info.name) + (windowed ? " window" : " offscreen") + " (" +
                       SDL_GetCurrentVideoDriver();
    if (gl) {
      const std::string glName = GlRendererName();
      if (!glName.empty()) desc += ", " + glName;
    }
    desc += ")";
    return std::make_unique<SdlRenderer>(win, r, tex, target, premultiplied, desc);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return fail("no renderer: " + lastError);
}

bool Renderer::Screenshot(const std::filesystem::path& file) {
  FrameImage f;
  if (!ReadFrame(&f)) return false;
  Image img;
  img.width = f.width;
  img.height = f.height;
  img.rgba = std::move(f.rgba);
  return EncodePng(img, file);
}

}  // namespace platform
