// Scene: the object tree under one canvas, the frame loop's steps, input and services.
// One thread. The canvas is 900 units wide; its height follows the window's aspect ratio.
// World space: canvas units, y up, origin at the canvas centre.
#pragma once
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "engine/GameObject.h"
#include "engine/Math.h"

typedef struct _cairo cairo_t;

namespace engine {

class Graphic;
class PreferenceStore;
class Resources;

enum class Key { Right = 0, Left = 1, Escape = 2, Backspace = 3 };

// Pointer and keys as seen this frame. Positions in screen pixels.
struct InputState {
    Vec2 pointer;
    bool pointerDown = false;  // went down this frame
    bool pointerHeld = false;  // is down
    bool pointerUp = false;    // went up this frame
    float wheel = 0;           // mouse-wheel notches this frame; positive turns away from the user
    bool keyDown[4] = {false, false, false, false};
    std::string textInput;     // UTF-8 typed this frame, as the platform's text input gives it
    bool GetKeyDown(Key k) const { return keyDown[static_cast<int>(k)]; }
};

class Scene {
public:
    static constexpr float kCanvasWidth = 900.0f;

    Scene(int screenWidth = 450, int screenHeight = 975);
    ~Scene();
    static Scene* Current();  // the most recently made scene that still lives

    GameObject* root() const { return root_.get(); }  // the canvas object
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    void SetScreenSize(int w, int h);
    // A window wider than it is tall shows a portrait canvas of this shape, centred at the
    // window's full height, rather than a page a few hundred units tall.
    static constexpr float kWideCanvasAspect = 16.0f / 9.0f;
    float canvasHeight() const;
    float pixelsPerUnit() const { return ViewWidth() / kCanvasWidth; }
    // The canvas's pixel rectangle inside the window.
    float ViewWidth() const;
    // Whole pixels, so the canvas's pixel grid stays the window's.
    float ViewLeft() const { return std::floor((screenW_ - ViewWidth()) / 2); }
    // Screen pixels (top-left origin) <-> canvas units (top-left origin, y down) <-> world.
    Vec2 ScreenToCanvas(Vec2 px) const;
    Vec2 CanvasToScreen(Vec2 c) const;
    Vec2 CanvasToWorld(Vec2 c) const;
    Vec2 WorldToCanvas(Vec2 w) const;
    Vec2 ScreenToWorld(Vec2 px) const { return CanvasToWorld(ScreenToCanvas(px)); }

    // Services, set by whoever starts the app (main, tests).
    PreferenceStore* prefs = nullptr;
    Resources* resources = nullptr;
    std::function<void(const std::string&)> openURL;  // logs what it opened
    std::function<void(int)> setTargetFrameRate;
    bool quitRequested = false;
    // The text field that typing goes to, if any; a field clears it when it is freed.
    Component* focus = nullptr;
    void Quit() { quitRequested = true; }
    void OpenURL(const std::string& url);
    bool portraitForced = false;

    // Frame time.
    float deltaTime = 1.0f / 60.0f;
    double time = 0;
    uint64_t frameCount = 0;

    // One frame: input events, Start/Update in order, routines, layout, end-of-frame frees.
    // Drawing is separate (Draw), so callers decide when pixels are needed.
    void Frame(const InputState& input, float dt);
    const InputState& input() const { return input_; }
    // Runs the layout pass now (Frame does it too); the dump and hit tests need fresh rects.
    void Layout();
    // Draws the visible tree into cr, which maps one unit to pixelsPerUnit() pixels is set up
    // by Draw itself: pass a context on a surface of screenWidth x screenHeight pixels.
    void Draw(cairo_t* cr);
    // Brings a surface that holds the last frame DrawChanges drew up to date: repaints only
    // the pixels under what changed since then (an object's box, colour, text, sprite, fill,
    // clip, its being shown, the drawing order). Returns false, drawing nothing, when the
    // frame shows exactly what the last one did; damage gets the repainted pixels.
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    bool DrawChanges(cairo_t* cr, PixelRect* damage = nullptr);
    // The next DrawChanges repaints everything (a new or resized surface).
    void RedrawAll() { redrawAll_ = true; }
    // Drawing leaves out what lies under a large opaque graphic drawn later (a page's panels
    // over the background, a panel over its shadow's middle); set, it paints all of it, to
    // show that the picture is the same.
    bool paintCovered = false;
    // Nothing runs on its own: no routine, no held pointer. With a frame that drew nothing,
    // the window may sleep until the next event.
    bool Idle() const { return routines_.empty() && !input_.pointerHeld && !animating_; }
    // Called from Update by a component that waits on the clock with nothing yet changing on
    // screen (a pause between tricks), so the window keeps frames coming this frame.
    void KeepAnimating() { animating_ = true; }

    // The one component of a type in the scene (inactive objects included), or nullptr.
    template <class T>
    T* FindObjectOfType() const {
        if (auto t = root_->GetComponentInChildren<T>(true)) return t;
        for (auto& o : loose_)
            if (auto t = o->GetComponentInChildren<T>(true)) return t;
        return nullptr;
    }
    // Topmost visible raycast target under a canvas point (top-left origin, y down), or null.
    GameObject* RaycastTop(Vec2 canvasPoint) const;
    // Visible objects named name, in drawing order.
    std::vector<GameObject*> FindVisibleByName(const std::string& name) const;
    // Every visible object in drawing order, with its canvas rect (top-left origin, y down)
    // and the clip its masks put on it; for tools that check what a frame shows.
    void VisitVisible(const std::function<void(GameObject*, const Rect& canvasRect, const Rect& clip)>& f) const;
    // Whether canvas point p is on the canvas and inside o's own rect and every clip around it:
    // a point a reader could touch on o, ignoring what is drawn over it.
    bool ShownAt(const GameObject* o, Vec2 p) const;

    // Work that runs off the frame (a solver thread) registers a wait here; a headless run
    // calls WaitForBackgroundWork after every frame, so a script sees the same frames on
    // every run however long the work takes.
    int AddBackgroundWait(std::function<void()> wait);
    void RemoveBackgroundWait(int id);
    void WaitForBackgroundWork();
    // For the driver's click-card: the objects that show the named card, in drawing order.
    // Set by the app; throws std::invalid_argument for a name that is no card.
    std::function<std::vector<GameObject*>(const std::string&)> cardFinder;

    // Error boundary: runs f; an exception is written to the log with what, and only f ends.
    static void Guard(const char* what, const std::function<void()>& f);

    // Internal bookkeeping used by GameObject.
    void RegisterComponent(Component* c);
    void UnregisterTree(GameObject* o);
    void AdoptLoose(std::unique_ptr<GameObject> o);
    std::unique_ptr<GameObject> ReleaseLoose(GameObject* o);
    void QueueFree(std::unique_ptr<GameObject> o);
    struct Routine {
        Component* owner;
        int id;
        std::function<bool(float)> fn;
    };
    int AddRoutine(Component* owner, std::function<bool(float)> fn);
    void RemoveRoutine(Component* owner, int id);
    void RemoveRoutines(Component* owner);
    uint64_t NextSerial() { return ++serial_; }

    // One graphic as the frame draws it (internal to the drawing).
    struct DrawItem {
        Graphic* graphic;
        Rect box;     // canvas rect, top-left origin
        Rect clip;    // the masks' clip in force
        Rect bounds;  // canvas pixels it may touch, inside the clip and the canvas
        Rect opaque;  // canvas rect it covers wholly with opaque pixels, inside the clip
        bool clipped;
        uint64_t state;
    };
private:
    void CollectDrawItems(std::vector<DrawItem>& out);
    bool FindChanges(Rect& changed, bool& full) const;
    bool CoversCanvas(const DrawItem& first) const;
    void WarmHidden();
    void PaintItems(cairo_t* cr, const std::vector<DrawItem>& items, const Rect& region);
    bool CoveredParts(const std::vector<DrawItem>& items, const std::vector<size_t>& covers, size_t i, const Rect& hit,
                      std::vector<PixelRect>& holes) const;
    void DispatchPointer();
    void DispatchWheel();
    void RunUpdates();
    void RunRoutines(float dt);
    void FreePending();

    std::unique_ptr<GameObject> root_;
    std::vector<std::unique_ptr<GameObject>> loose_;
    std::vector<std::unique_ptr<GameObject>> pendingFree_;
    std::vector<Component*> components_;  // live, in creation order
    // components_ in update order, sorted again only after components came or went: a frame
    // of a settled page sorts nothing.
    std::vector<Component*> updateOrder_;
    bool updateOrderStale_ = false;
    std::vector<Routine> routines_;
    int nextRoutineId_ = 1;
    std::vector<std::pair<int, std::function<void()>>> backgroundWaits_;
    int nextWaitId_ = 1;
    uint64_t serial_ = 0;
    uint64_t warmedSerial_ = 0;  // serial_ when the hidden sprites' rasters were last all made
    uint64_t warmSeenSerial_ = 0;  // serial_ at the last frame that drew nothing
    int screenW_, screenH_;
    InputState input_;
    Scene* previous_ = nullptr;

    // Pointer dispatch state.
    GameObject* pressTarget_ = nullptr;
    GameObject* dragTarget_ = nullptr;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
    Vec2 pressCanvas_;
    bool componentsDirty_ = false;
    std::vector<DrawItem> drawnItems_, nextItems_;
    bool redrawAll_ = true;
    bool animating_ = false;
    friend class GameObject;
};

}  // namespace engine
