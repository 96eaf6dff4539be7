#include "stage/stage_model.h"

namespace vok::stage {

void StageModel::set_objects(std::vector<vok::StageObject> objects, bool botlight) {
    scene_.objects = std::move(objects);
    scene_.botlight = botlight;
    emit changed();
}

void StageModel::clear(const QString& picture_folder) {
    scene_.objects.clear();
    scene_.picture_folder = picture_folder;
    emit changed();
}

}  // namespace vok::stage
