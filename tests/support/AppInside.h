#pragma once
// The application shell's state as its tests read and set it: the records the
// App keeps to itself, by reference. For the test programs that link the
// shell (ombrin_app).

#include "App.h"

namespace engine {

struct AppInside {
    explicit AppInside(App& app)
        : session(app.session_),
          clock(app.clock_),
          output(app.output_),
          stores(app.stores_),
          views(app.views_),
          input(app.input_),
          run(app.run_),
          panels(app.panels_) {}

    App::Session& session;
    App::Clock& clock;
    App::Output& output;
    App::Stores& stores;
    App::DeveloperViews& views;
    App::Input& input;
    App::Run& run;
    App::Panels& panels;
};

inline AppInside inside(App& app) { return AppInside(app); }

}  // namespace engine
