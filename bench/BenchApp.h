// The app as the benchmarks run it: the real course content, an in-memory preference store
// and an image surface at the screen's pixel size to draw into.
#pragma once
#include <algorithm>
#include <cairo.h>
#include <chrono>
#include <vector>
#include "app/Controller.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "scene/SceneBuilder.h"

// The value at fraction p of the way through v, sorted (p = 0.5: the median, 1: the largest).
inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

// The floor of a drawn frame at w x h: painting one cached full-screen image, the least a
// drawn frame can cost. The machine's pace drifts, so a benchmark paints it among its own
// frames and reads its figures against the median of those paints.
class Floor {
public:
    Floor(int w, int h)
        : image_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)),
          target_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {
        cairo_t* c = cairo_create(image_);
        cairo_set_source_rgb(c, 0.96, 0.95, 0.93);
        cairo_paint(c);
        cairo_destroy(c);
    }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;
    ~Floor() {
        cairo_surface_destroy(target_);
        cairo_surface_destroy(image_);
    }
    // One paint, timed.
    double Paint() {
        auto a = std::chrono::steady_clock::now();
        cairo_t* cr = cairo_create(target_);
        cairo_set_source_surface(cr, image_, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(target_);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
        paints_.push_back(ms);
        return ms;
    }
    double Median() const { return Percentile(paints_, 0.5); }

private:
    cairo_surface_t* image_;
    cairo_surface_t* target_;
    std::vector<double> paints_;
};

inline double FloorMs(int w, int h, int paints = 200) {
    Floor floor(w, h);
    for (int i = 0; i < paints; ++i) floor.Paint();
    return floor.Median();
}

struct BenchApp {
    engine::PreferenceStore prefs;  // in memory: nothing is written
    engine::Resources resources{DOVRETH_SOURCE_DIR "/resources"};
    engine::Scene scene;
    Controller* controller = nullptr;
    cairo_surface_t* surface;
    const int W, H;  // the screen's pixel size
    BenchApp(int w, int h) : scene(w, h), W(w), H(h) {
        engine::Log::SetQuiet(true);
        scene.prefs = &prefs;
        scene.resources = &resources;
        controller = BuildScene(scene);
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    }
    BenchApp(const BenchApp&) = delete;
    BenchApp& operator=(const BenchApp&) = delete;
    ~BenchApp() { cairo_surface_destroy(surface); }
    void Update() { scene.Frame(engine::InputState{}, 1.0f / 60); }
    void Draw() {
        cairo_t* cr = cairo_create(surface);
        scene.Draw(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
    // A whole frame: update, layout and drawing.
    void Frame() {
        Update();
        Draw();
    }
    // A frame as the window runs it, on a surface that keeps the last frame: update, then
    // drawing only what changed. Returns whether anything was drawn.
    bool WindowFrame(const engine::InputState& in = {}) {
        scene.Frame(in, 1.0f / 60);
        cairo_t* cr = cairo_create(surface);
        bool drawn = scene.DrawChanges(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        return drawn;
    }
};
