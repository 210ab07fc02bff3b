/*
 * Returns the record of a load to its blank state, so that a Loader can use the same object for
 * its next load.
 */
#include "runtime/modules/LoaderInfo.h"

#include "runtime/display/DisplayObject.h"
#include "runtime/dynamic/Object.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/ModuleArchive.h"

namespace rt {

LoaderInfo::LoaderInfo() = default;
LoaderInfo::~LoaderInfo() = default;

// The addresses, the loader pointer and the uncaught-error announcer are left as they are.
void LoaderInfo::reset() {
    bytesLoaded_ = bytesTotal_ = 0;
    width_ = height_ = frameRate_ = 0;
    backgroundColor_.reset();
    domain_.reset();
    content_.reset();
    contentObject_.reset();
    archive_.reset();
    scope_.reset();
    complete_ = false;
}

}  // namespace rt
