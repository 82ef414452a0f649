/*
 * Drives engine::UiPointer without a window, through made-up input frames over small scenes, and
 * checks which button hears a press, release, click or drag. Input is given a position and a down
 * state, UiPointer::update turns them into button events, and then the world ticks. MenuScene
 * supplies the layout and a list of clicks, HoldScene adds bindings that write into a
 * HoldRecorder, and play_steps cuts that record into one list per frame. The last test builds its
 * scene from JSON instead, so that its bindings pass through the content loader's checks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/content/content_loader.h"
#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/op_binding.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/null_render_backend.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_drag_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_pass.h"
#include "engine/ui/ui_pointer.h"
#include "engine/ui/ui_types.h"

namespace {

using engine::Button;
using engine::ButtonState;
using engine::GameObject;

constexpr glm::vec2 kScreen{1280, 720};

// One frame of the pointer at `at` (window pixels, origin top-left); with
// `to_ui` false the frame's pointer goes elsewhere, as when the runner keeps it.
void pointer_frame(engine::World& world, engine::Input& input, engine::UiPointer& pointer,
                   glm::vec2 at, bool down, glm::vec2 screen = kScreen, bool to_ui = true) {
    // Opens a new input frame before the pointer is set; events_frame keeps the same order but
    // puts several changes under one begin_frame.
    input.begin_frame();
    input.set_pointer(at);
    input.set_pointer_down(down);
    // When this is skipped the input still records the change, but UiPointer does not see it and
    // has to catch up at its next update. The tick runs either way.
    if (to_ui) pointer.update(world, input, screen);
    world.tick(1.0 / 60);
}

// A main menu at the reference size: Play with an icon inside it, Shop
// overlapping Play's right edge, a locked level, a gift under a sparkle that
// lets clicks through, a button under a panel that does not, a dialog canvas
// drawn over everything although made first, and a backdrop canvas under all.
// Pointer positions below are in window pixels, origin top-left.
struct MenuScene {
    // The Button pointers below are borrowed from this world and must not be used once their
    // object is destroyed.
    engine::World world;
    engine::Input input;
    engine::UiPointer pointer;
    std::vector<std::string> clicks;

    Button* play = nullptr;
    Button* shop = nullptr;
    Button* locked = nullptr;

    MenuScene() {
        // Close and Play overlap at x 540..590. As the dialog is made first, Close can win there
        // by its sort order but not by being the later object.
        GameObject* dialog = world.create_object("Dialog");
        dialog->add_component<engine::Canvas>()->set_sort_order(10);
        add_button("Close", dialog, {-150, 0});  // x 390..590, y 310..410

        GameObject* menu = world.create_object("Menu");
        menu->add_component<engine::Canvas>();
        play = add_button("Play", menu, {0, 0});  // x 540..740, y 310..410
        // Icon and Label have no Button of their own, so a press on either has to find its way up
        // to Play.
        GameObject* icon = add_rect("Icon", &play->game_object(), {30, 20}, {40, 40});
        icon->add_component<engine::Image>();  // x 630..670, y 320..360
        GameObject* label = add_rect("Label", &play->game_object(), {0, -30}, {200, 40});
        label->add_component<engine::Text>()->set_text("Play");  // y 370..410
        shop = add_button("Shop", menu, {150, 0});               // x 690..890
        locked = add_button("Locked", menu, {-400, 0});          // x 140..340
        locked->set_interactable(false);
        add_button("Gift", menu, {0, 250});  // y 60..160 from the top
        GameObject* sparkle = add_rect("Sparkle", menu, {0, 250}, {200, 100});
        sparkle->add_component<engine::Image>()->set_raycast_target(false);
        add_button("Hidden", menu, {0, -250});  // y 560..660 from the top
        // Made after Hidden and larger, 300 by 150 against 200 by 100, so it covers the whole
        // button. Its Image keeps the default raycast target and so takes the pointer.
        add_rect("Panel", menu, {0, -250}, {300, 150})->add_component<engine::Image>();

        GameObject* back = world.create_object("Back");
        back->add_component<engine::Canvas>()->set_sort_order(-1);
        back->add_component<engine::Image>();

        // frame() updates the pointer before it ticks, so without this tick the first update would
        // meet a world that has not run yet.
        world.tick(1.0 / 60);
    }

    // `position` is the offset of the rect's centre from the parent's centre, with y up, while
    // pointer positions have y down. Gift at {0, 250} is centred on window y 360 - 250 = 110 and,
    // being 100 high, covers 60..160.
    GameObject* add_rect(const std::string& name, GameObject* parent, glm::vec2 position,
                         glm::vec2 size) {
        GameObject* object = world.create_object(name, parent);
        auto* rt = object->add_component<engine::RectTransform>();
        rt->set_anchored_position(position);
        rt->set_size(size);
        return object;
    }

    Button* add_button(const std::string& name, GameObject* parent, glm::vec2 position) {
        GameObject* object = add_rect(name, parent, position, {200, 100});
        object->add_component<engine::Image>();
        auto* button = object->add_component<Button>();
        // The name is captured by value because the parameter is a reference that may not outlive
        // the call. `this` is captured too, so a MenuScene must stay where it was built and not be
        // copied or moved.
        button->add_listener([this, name] { clicks.push_back(name); });
        return button;
    }

    void frame(glm::vec2 at, bool down, glm::vec2 screen = kScreen) {
        pointer_frame(world, input, pointer, at, down, screen);
    }

    // Draws the canvases into a recording backend and takes the first untextured image whose rect
    // equals the button's exactly. This needs a rect no other image shares: Play and Locked have
    // one, but Gift and Sparkle lie on the same rect.
    engine::Color drawn_color(const Button& button) {
        engine::NullRenderBackend backend;
        backend.begin_frame({});
        engine::submit_canvases(world, backend);
        const engine::Rect rect = button.get_component<engine::RectTransform>()->screen_rect();
        for (const engine::UiImageDraw& draw : backend.ui_images())
            if (draw.rect == rect && draw.texture == nullptr) return draw.color;
        // Marks the test as failed without stopping it; the caller goes on with a default colour.
        ADD_FAILURE() << "no image drawn at the button";
        return {};
    }
};

struct Step {
    glm::vec2 at;
    bool down;
};

TEST(UiPointer, ClicksTheTopmostButtonUnderAPressAndReleaseOverIt) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> clicks;
        glm::vec2 screen = kScreen;
    };
    // `play` lies in Play but clear of Close (up to x 590), Icon (from x 630) and Label (from y
    // 370), so Play's own image takes it. `shop_over_play` lies in both Play (540..740) and Shop
    // (690..890).
    const glm::vec2 play{610, 330}, shop_over_play{720, 360}, icon{650, 340};
    // Right of Shop's edge at 890, with nothing but the backdrop beneath.
    const glm::vec2 empty{1000, 100};
    // The press picks the button and the place of the lift decides whether it clicks; what lies
    // between does not matter, so sliding off and back still clicks. In the last row the canvas is
    // scaled by 2: {1280, 700} stands for {640, 350} at the reference size, which is inside Play,
    // whereas unscaled it would hit no button.
    const Case cases[] = {
        {"a plain click", {{play, false}, {play, true}, {play, false}}, {"Play"}},
        {"pressed at once, held for frames",
         {{play, true}, {play, true}, {play, true}, {play, false}},
         {"Play"}},
        {"the later sibling is on top",
         {{shop_over_play, true}, {shop_over_play, false}},
         {"Shop"}},
        {"an image inside the button", {{icon, true}, {icon, false}}, {"Play"}},
        {"a canvas of higher sort order", {{{570, 320}, true}, {{570, 320}, false}}, {"Close"}},
        {"not interactable", {{{240, 360}, true}, {{240, 360}, false}}, {}},
        {"under a decoration that lets clicks through",
         {{{640, 100}, true}, {{640, 100}, false}},
         {"Gift"}},
        {"under a panel", {{{640, 600}, true}, {{640, 600}, false}}, {}},
        {"the backdrop", {{empty, true}, {empty, false}}, {}},
        {"dragged off and released", {{play, true}, {empty, true}, {empty, false}}, {}},
        {"dragged off and back",
         {{play, true}, {empty, true}, {play, true}, {play, false}},
         {"Play"}},
        {"dragged onto another button",
         {{play, true}, {{800, 360}, true}, {{800, 360}, false}},
         {}},
        {"pressed elsewhere, released on a button",
         {{empty, true}, {play, true}, {play, false}},
         {}},
        {"outside the window", {{{-1, -1}, true}, {{-1, -1}, false}}, {}},
        {"twice", {{play, true}, {play, false}, {play, true}, {play, false}}, {"Play", "Play"}},
        {"a screen twice the reference",
         {{{1280, 700}, true}, {{1280, 700}, false}},
         {"Play"},
         {2560, 1440}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene per row, so that neither clicks nor a held button carry over.
        MenuScene s;
        for (const Step& step : c.steps) s.frame(step.at, step.down, c.screen);
        EXPECT_EQ(s.clicks, c.clicks);
    }
}

// Pointer changes that all came inside one frame, in order, at their places.
void events_frame(MenuScene& s, const std::vector<Step>& steps) {
    // One begin_frame and one update enclose all the steps, so the update has to work through a
    // list of changes. The position is set before the down state, so that each press or lift is
    // tied to its own place.
    s.input.begin_frame();
    for (const Step& step : steps) {
        s.input.set_pointer(step.at);
        s.input.set_pointer_down(step.down);
    }
    s.pointer.update(s.world, s.input, kScreen);
    s.world.tick(1.0 / 60);
}

TEST(UiPointer, PressesAndLiftsInsideOneFrameCountInTheirOrder) {
    const glm::vec2 play{610, 330}, shop{800, 360}, empty{1000, 100};
    struct Case {
        const char* what;
        std::vector<Step> frame;
        std::vector<std::string> clicks;
    };
    const Case cases[] = {
        {"a quick tap", {{play, true}, {play, false}}, {"Play"}},
        {"two quick taps",
         {{play, true}, {play, false}, {shop, true}, {shop, false}},
         {"Play", "Shop"}},
        {"pressed on one, lifted on another", {{play, true}, {shop, false}}, {}},
        {"a tap on nothing", {{empty, true}, {empty, false}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuScene s;
        events_frame(s, c.frame);
        EXPECT_EQ(s.clicks, c.clicks);
        // Every row ends lifted, so nothing may stay held although the press and the lift came in
        // one update.
        EXPECT_EQ(s.pointer.held(), nullptr);
    }
    // Five instant taps in five frames are five clicks.
    MenuScene s;
    // The pointer is up at the end of each of these frames, as it was at the start. Comparing the
    // down state from frame to frame would find no click at all.
    for (int i = 0; i < 5; ++i) events_frame(s, {{play, true}, {play, false}});
    EXPECT_EQ(s.clicks.size(), 5u);
}

TEST(UiPointer, ReportsWhatTookThePointer) {
    MenuScene s;
    for (const auto& [at, name] :
         {std::pair{glm::vec2{650, 340}, "Icon"}, std::pair{glm::vec2{600, 400}, "Label"},
          std::pair{glm::vec2{610, 330}, "Play"}}) {
        // Hovering needs no press. The target is the object whose graphic took the pointer, and
        // hovered() is the button it belongs to: for Icon and Label that is their parent, Play.
        s.frame(at, false);
        ASSERT_NE(s.pointer.target(), nullptr);
        EXPECT_EQ(s.pointer.target()->name(), name);
        EXPECT_EQ(s.pointer.hovered(), s.play);
    }
    s.frame({640, 600}, false);
    EXPECT_EQ(s.pointer.target()->name(), "Panel");
    // The panel belongs to no button, and Hidden beneath it must not be reported in its place.
    EXPECT_EQ(s.pointer.hovered(), nullptr);
}

TEST(UiPointer, AButtonThatStopsBeingInteractableWhileHeldDoesNotClick) {
    MenuScene s;
    const glm::vec2 play{610, 330};
    s.frame(play, true);
    s.play->set_interactable(false);
    // This frame lets the pointer see the locked button and drop the hold. Unlocking it before the
    // lift must not bring the click back.
    s.frame(play, true);
    s.play->set_interactable(true);
    s.frame(play, false);
    EXPECT_TRUE(s.clicks.empty());
    // The dropped hold leaves nothing behind: a new press and lift click as usual.
    s.frame(play, true);
    s.frame(play, false);
    EXPECT_EQ(s.clicks, std::vector<std::string>{"Play"});
}

TEST(UiPointer, AButtonThatDestroysItselfOnClickLeavesThePointerSafe) {
    MenuScene s;
    // Runs after the listener that add_button put in, so the click is noted before the button
    // goes. From the first lift on, the test must not touch s.play.
    s.play->add_listener([&s] { s.world.destroy(&s.play->game_object()); });
    const glm::vec2 play{610, 330};
    s.frame(play, true);
    s.frame(play, false);
    // Presses again where the button was: the list must still hold one click, and hovered() must
    // be null and not the destroyed button.
    s.frame(play, true);
    s.frame(play, false);
    EXPECT_EQ(s.clicks, std::vector<std::string>{"Play"});
    EXPECT_EQ(s.pointer.hovered(), nullptr);
}

TEST(UiPointer, TheButtonsImageShowsTheTintOfItsState) {
    MenuScene s;
    // The three channels differ, so a tint that replaced the image's colour instead of multiplying
    // it would show. Highlighted gives 0.96 * 0.5 = 0.48 for green, and pressed gives 0.78 * 0.25
    // = 0.195 for blue.
    s.play->get_component<engine::Image>()->set_color({1, 0.5f, 0.25f, 1});
    const glm::vec2 play{610, 330}, empty{1000, 100};
    struct Case {
        const char* what;
        std::vector<Step> steps;
        ButtonState state;
        engine::Color color;
    };
    const Case cases[] = {
        {"normal", {{empty, false}}, ButtonState::Normal, {1, 0.5f, 0.25f, 1}},
        {"hovered", {{play, false}}, ButtonState::Highlighted, {0.96f, 0.48f, 0.24f, 1}},
        {"pressed", {{play, false}, {play, true}}, ButtonState::Pressed, {0.78f, 0.39f, 0.195f, 1}},
        {"held but dragged off",
         {{play, true}, {empty, true}},
         ButtonState::Normal,
         {1, 0.5f, 0.25f, 1}},
        {"released",
         {{play, true}, {play, false}},
         ButtonState::Highlighted,
         {0.96f, 0.48f, 0.24f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Step& step : c.steps) s.frame(step.at, step.down);
        EXPECT_EQ(s.play->state(), c.state);
        const engine::Color drawn = s.drawn_color(*s.play);
        EXPECT_NEAR(drawn.r, c.color.r, 1e-5);
        EXPECT_NEAR(drawn.g, c.color.g, 1e-5);
        EXPECT_NEAR(drawn.b, c.color.b, 1e-5);
        EXPECT_NEAR(drawn.a, c.color.a, 1e-5);
        // The rows share one scene, so each ends with the pointer lifted over nothing. Otherwise
        // the "pressed" row would leave Play held for the next one.
        s.frame(empty, false);
    }
    // Only the target graphic is tinted: the icon inside keeps its colour.
    s.frame(play, false);
    engine::NullRenderBackend backend;
    engine::submit_canvases(s.world, backend);
    int white = 0;
    for (const engine::UiImageDraw& draw : backend.ui_images())
        if (draw.color == engine::Color{1, 1, 1, 1}) ++white;
    // Ten images are drawn: Close, Play, Icon, Shop, Locked, Gift, Sparkle, Hidden, Panel and
    // Back. Play has its own colour and Locked the disabled tint, which leaves eight; Label is a
    // text and is not among them.
    EXPECT_EQ(white, 8);  // all but Play's and the locked one's
}

TEST(UiPointer, NotInteractableShowsTheDisabledTintWhateverThePointerDoes) {
    MenuScene s;
    const glm::vec2 locked{240, 360};
    // Hovers first and then presses; neither may replace the disabled look.
    for (bool down : {false, true}) {
        s.frame(locked, down);
        EXPECT_EQ(s.locked->state(), ButtonState::Disabled);
        const engine::Color drawn = s.drawn_color(*s.locked);
        EXPECT_NEAR(drawn.r, 0.78f, 1e-5);
        EXPECT_NEAR(drawn.a, 0.5f, 1e-5);
    }
    // The console reads the state by name.
    const engine::FieldInfo* state = engine::class_of<Button>().find_field("state");
    // The getter has to exist before it is called below. It returns a variant that holds the enum
    // as int32_t, and std::get throws if it holds another type.
    ASSERT_TRUE(state && state->get);
    EXPECT_EQ(std::get<int32_t>(state->get(s.locked)), static_cast<int32_t>(ButtonState::Disabled));
}

TEST(UiPointer, LooksAndRaycastAreContentFieldsWithTheirDefaults) {
    MenuScene s;
    const engine::ClassInfo& info = engine::class_of<Button>();
    const std::pair<const char*, engine::Color> tints[] = {
        {"normal_color", {1, 1, 1, 1}},
        {"highlighted_color", {0.96f, 0.96f, 0.96f, 1}},
        {"pressed_color", {0.78f, 0.78f, 0.78f, 1}},
        {"disabled_color", {0.78f, 0.78f, 0.78f, 0.5f}},
    };
    for (const auto& [name, color] : tints) {
        SCOPED_TRACE(name);
        const engine::FieldInfo* field = info.find_field(name);
        ASSERT_TRUE(field && field->address);
        // address() gives an untyped pointer to the member inside the given button. The cast is
        // not checked, so the names in the table must belong to Color fields. Shop is used because
        // nothing in the scene changes its colours.
        EXPECT_EQ(*static_cast<engine::Color*>(field->address(s.shop)), color);
    }
    for (const engine::ClassInfo* graphic :
         {&engine::class_of<engine::Image>(), &engine::class_of<engine::Text>()}) {
        const engine::FieldInfo* raycast = graphic->find_field("raycast_target");
        ASSERT_TRUE(raycast && raycast->address) << graphic->name();
    }
    // Turning the panel's raycast off opens the way to the button below.
    GameObject* panel = s.world.find_path("/Menu/Panel");
    ASSERT_NE(panel, nullptr);
    panel->get_component<engine::Image>()->set_raycast_target(false);
    // The same point gives no click in the table of the first test, where the panel still takes
    // the pointer.
    s.frame({640, 600}, true);
    s.frame({640, 600}, false);
    EXPECT_EQ(s.clicks, std::vector<std::string>{"Hidden"});
}

// What hold bindings call: notes each call in order.
class HoldRecorder : public engine::Behaviour {
    ENGINE_COMPONENT(HoldRecorder, engine::Behaviour)
    static void describe(engine::TypeInfo<HoldRecorder>& t) {
        // Bindings find record() by this name, both those made in code by HoldScene and those
        // written in the scene text.
        t.op("Record", &HoldRecorder::record);
    }
    void record(std::string what) { calls.push_back(std::move(what)); }

    std::vector<std::string> calls;
};

// The menu with Play, Shop and the locked button bound as hold controls: each
// of their lists records "<Name> press", "<Name> release" or "<Name> click".
struct HoldScene : MenuScene {
    // Set up after the MenuScene base is complete, so the world exists, and before the constructor
    // body, which puts the recorder into the bindings.
    HoldRecorder* recorder = world.create_object("Controls")->add_component<HoldRecorder>();

    HoldScene() {
        for (Button* b : {play, shop, locked}) {
            const std::string name = b->game_object().name();
            // One operation serves all the lists because the argument carries the button's name
            // and the event. The clicks still reach MenuScene's own list as well.
            b->on_press().push_back({recorder, "Record", name + " press"});
            b->on_release().push_back({recorder, "Record", name + " release"});
            b->on_click().push_back({recorder, "Record", name + " click"});
        }
    }
};

// The defaults let a row give just a place and a down state. A row that sets `to_ui` without a
// `first` passes {} for it, an empty function that play_steps skips.
struct HoldStep {
    glm::vec2 at;
    bool down;
    // Done before the frame.
    std::function<void(HoldScene&)> first = {};
    // False: the frame's pointer went elsewhere (the runner did not hand it to the UI).
    bool to_ui = true;
};

// A frame per step; what the recorder noted in each.
std::vector<std::vector<std::string>> play_steps(HoldScene& s, const std::vector<HoldStep>& steps) {
    std::vector<std::vector<std::string>> calls;
    for (const HoldStep& step : steps) {
        // Runs before the pointer frame but after the last record was taken, so a release is
        // credited to this step whether it comes from the change itself or from the update that
        // follows.
        if (step.first) step.first(s);
        pointer_frame(s.world, s.input, s.pointer, step.at, step.down, kScreen, step.to_ui);
        calls.push_back(std::move(s.recorder->calls));
        // A vector that has been moved from may hold anything, so it is cleared before the next
        // step writes to it.
        s.recorder->calls.clear();
    }
    return calls;
}

TEST(UiPointer, AHeldButtonRunsItsReleaseOnceWhenTheHoldEndsForAnyReason) {
    const glm::vec2 play{610, 330}, shop{800, 360}, locked{240, 360}, empty{1000, 100};
    const auto hide = [](HoldScene& s) { s.play->game_object().set_active(false); };
    const auto show = [](HoldScene& s) { s.play->game_object().set_active(true); };
    const auto disable = [](HoldScene& s) { s.play->set_enabled(false); };
    const auto enable = [](HoldScene& s) { s.play->set_enabled(true); };
    const auto lock = [](HoldScene& s) { s.play->set_interactable(false); };
    const auto unlock = [](HoldScene& s) { s.play->set_interactable(true); };
    const auto destroy = [](HoldScene& s) { s.world.destroy(&s.play->game_object()); };
    using Frames = std::vector<std::vector<std::string>>;
    struct Case {
        const char* what;
        std::vector<HoldStep> steps;
        Frames calls;  // per step
    };
    // A lift over the held button gives its release and then its click; a hold that ends otherwise
    // gives the release alone, and the later lift adds nothing. A destroyed button notes no
    // release. A lift the UI did not get is made up for at its next update, without a click even
    // over Play. If that update brings a new press, Play's release comes before Shop's press.
    const Case cases[] = {
        {"held for frames, lifted over it",
         {{play, true}, {play, true}, {play, true}, {play, false}},
         {{"Play press"}, {}, {}, {"Play release", "Play click"}}},
        {"slid off and lifted",
         {{play, true}, {empty, true}, {empty, false}},
         {{"Play press"}, {}, {"Play release"}}},
        {"slid onto another button",
         {{play, true}, {shop, true}, {shop, false}},
         {{"Play press"}, {}, {"Play release"}}},
        {"slid off and back",
         {{play, true}, {empty, true}, {play, false}},
         {{"Play press"}, {}, {"Play release", "Play click"}}},
        {"pressed elsewhere, slid onto it",
         {{empty, true}, {play, true}, {play, false}},
         {{}, {}, {}}},
        {"not interactable from the start", {{locked, true}, {locked, false}}, {{}, {}}},
        {"hidden while held, shown again before the lift",
         {{play, true}, {play, true, hide}, {play, true, show}, {play, false}},
         {{"Play press"}, {"Play release"}, {}, {}}},
        {"disabled while held",
         {{play, true}, {play, true, disable}, {play, false, enable}},
         {{"Play press"}, {"Play release"}, {}}},
        {"made not interactable while held",
         {{play, true}, {play, true, lock}, {play, false, unlock}},
         {{"Play press"}, {"Play release"}, {}}},
        {"destroyed while held",
         {{play, true}, {play, true, destroy}, {play, false}},
         {{"Play press"}, {}, {}}},
        {"lifted while the UI did not get the pointer",
         {{play, true}, {play, false, {}, false}, {play, false}},
         {{"Play press"}, {}, {"Play release"}}},
        {"pressed again after a lift the UI did not get",
         {{play, true}, {play, false, {}, false}, {shop, true}, {shop, false}},
         {{"Play press"}, {}, {"Play release", "Shop press"}, {"Shop release", "Shop click"}}},
        {"two holds",
         {{play, true}, {play, false}, {shop, true}, {empty, false}},
         {{"Play press"}, {"Play release", "Play click"}, {"Shop press"}, {"Shop release"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HoldScene s;
        EXPECT_EQ(play_steps(s, c.steps), c.calls);
    }
}

// Follows the finger on its button, noting into the hold recorder what it
// hears, with the points the UI's way up.
class DragRecorder : public engine::Behaviour, public engine::PointerDragHandler {
    ENGINE_COMPONENT(DragRecorder, engine::Behaviour)

  public:
    // The drag handler's calls and the bindings' calls go into one list, so a test can check their
    // order against each other.
    void on_pointer_down(glm::vec2 p) override { note("down", p); }
    void on_pointer_drag(glm::vec2 p) override { note("drag", p); }
    void on_pointer_up() override { calls->push_back("up"); }

    // Borrowed, and used without a null check: it must be set before the first pointer frame.
    std::vector<std::string>* calls = nullptr;

  private:
    void note(const char* what, glm::vec2 p) {
        // The conversion to int cuts off fractions; the points used here are whole numbers.
        calls->push_back(std::string(what) + " " + std::to_string(int(p.x)) + "," +
                         std::to_string(int(p.y)));
    }
};

TEST(UiPointer, AHeldButtonsDragHandlersFollowTheFingerUntilTheHoldEnds) {
    // Window points, origin top-left; the handler hears them with y up.
    const glm::vec2 play{610, 330}, empty{1000, 100};
    const auto lock = [](HoldScene& s) { s.play->set_interactable(false); };
    using Frames = std::vector<std::vector<std::string>>;
    struct Case {
        const char* what;
        std::vector<HoldStep> steps;
        Frames calls;
    };
    // Window y is turned round against the height of 720: 330 becomes 390, and 100 becomes 620.
    // The frame of the press sends a drag as well as a down, and a drag follows in each held frame
    // even if the finger rests. Locking the button ends the hold in that frame, so no drag to
    // 1000,620 is heard, and "up" comes after the button's release.
    const Case cases[] = {
        {"pressed, slid off and lifted",
         {{play, true}, {play, true}, {empty, true}, {empty, false}, {empty, false}},
         {{"Play press", "down 610,390", "drag 610,390"},
          {"drag 610,390"},
          {"drag 1000,620"},
          {"Play release", "up"},
          {}}},
        {"made not interactable while held",
         {{play, true}, {empty, true, lock}, {empty, true}},
         {{"Play press", "down 610,390", "drag 610,390"}, {"Play release", "up"}, {}}},
        {"pressed elsewhere, slid onto it",
         {{empty, true}, {play, true}, {play, false}},
         {{}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HoldScene s;
        // The address stays good from step to step: play_steps moves the contents out of the
        // recorder's vector, but the vector itself stays in place.
        s.play->game_object().add_component<DragRecorder>()->calls = &s.recorder->calls;
        EXPECT_EQ(play_steps(s, c.steps), c.calls);
    }
}

// Hold bindings as a scene file writes them; their targets and operations
// are checked on load like a click's.
const char* kPedalScene = R"({"objects": [
  {"name": "Controls", "components": [{"type": "HoldRecorder"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Gas", "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "Button", "fields": {
        "on_press": [{"target": "/Controls#HoldRecorder", "op": "%PRESS%", "arg": "gas on"}],
        "on_release": [{"target": "/Controls#HoldRecorder", "op": "%RELEASE%", "arg": "gas off"}]}}]}]}
]})";

// The names are pasted into the JSON as they are, so they must not need escaping.
std::string pedal_scene(const std::string& press_op, const std::string& release_op) {
    std::string text = kPedalScene;
    // 7 and 9 are the lengths of the two placeholders. If one were missing from the text, find
    // would return npos and replace would throw out_of_range.
    text.replace(text.find("%PRESS%"), 7, press_op);
    text.replace(text.find("%RELEASE%"), 9, release_op);
    return text;
}

TEST(UiPointer, HoldBindingsComeFromContentAndAreCheckedThere) {
    // The loader has to know the types a scene names before it builds one: Canvas, RectTransform,
    // Image and Button here, and the test's own HoldRecorder in the next line.
    engine::ui::register_types();
    engine::class_of<HoldRecorder>();
    engine::ContentLoader loader({});
    {
        engine::LogCapture log;
        std::unique_ptr<engine::Scene> scene =
            loader.build_scene_from_text("Pedals", pedal_scene("Record", "Record"));
        // Stops the test here, as the scene is used below, and prints the loader's errors as the
        // reason.
        ASSERT_NE(scene, nullptr) << ::testing::PrintToString(log.texts(engine::LogLevel::Error));
        engine::World world;
        engine::Input input;
        engine::UiPointer pointer;
        world.activate_scene(std::move(scene));
        // Brings the scene up once before the first pointer frame, as MenuScene does in its
        // constructor.
        world.tick(1.0 / 60);
        // Down on the pedal at the middle of the screen, slid off, lifted.
        pointer_frame(world, input, pointer, {640, 360}, true);
        // The lift comes away from the pedal, so the release has to follow the hold and not the
        // pointer's place.
        pointer_frame(world, input, pointer, {1000, 100}, true);
        pointer_frame(world, input, pointer, {1000, 100}, false);
        HoldRecorder* recorder = world.find_path("/Controls")->get_component<HoldRecorder>();
        EXPECT_EQ(recorder->calls, (std::vector<std::string>{"gas on", "gas off"}));
    }
    // Each row has one good operation and one that HoldRecorder does not offer, so the single
    // error must come from the list named in the third value.
    for (const auto& [press, release, field] : {std::tuple{"Floor", "Record", "on_press[0]"},
                                                std::tuple{"Record", "Floor", "on_release[0]"}}) {
        SCOPED_TRACE(field);
        engine::LogCapture log;
        // One bad binding refuses the whole scene; it is not loaded without the binding.
        EXPECT_EQ(loader.build_scene_from_text("Pedals", pedal_scene(press, release)), nullptr);
        const std::vector<std::string> errors = log.texts(engine::LogLevel::Error);
        // An ASSERT, because errors[0] is read below and must exist.
        ASSERT_EQ(errors.size(), 1u);
        // The message has to lead an author to the place: the component, the list and the index in
        // it, as in Button.on_press[0].
        EXPECT_NE(errors[0].find(std::string("Button.") + field), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("unknown operation HoldRecorder.Floor"), std::string::npos)
            << errors[0];
    }
}

}  // namespace
