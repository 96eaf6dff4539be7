// The stage as it stands, as typed objects: what the view draws. Owned by the interface thread,
// which fills it from a run's records (read under the run's lock) and changes it as the stage
// changes; the view redraws when it says so.
#pragma once

#include <QObject>
#include <QString>
#include <vector>

#include "vok/stage.h"

namespace vok::stage {

// What one drawing shows: the objects, whether pressed buttons light up, where pictures are.
struct StageScene {
    std::vector<vok::StageObject> objects;
    bool botlight = false;
    QString picture_folder;  // relative picture paths start here
};

class StageModel : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    const StageScene& scene() const { return scene_; }

    // The objects to show, in stacking order (the last on top).
    void set_objects(std::vector<vok::StageObject> objects, bool botlight);
    // Nothing on the stage; relative picture paths now start at `picture_folder`.
    void clear(const QString& picture_folder);

  signals:
    void changed();

  private:
    StageScene scene_;
};

}  // namespace vok::stage
