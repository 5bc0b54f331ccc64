/*
 * Numbers objects from 1 upward; a copy draws a new number and starts with clear removal flags.
 */
#include "engine/core/Object.h"

namespace eng {
namespace {
uint64_t gNextInstanceId = 1;
}
Object::Object() : instanceId_(gNextInstanceId++) {}
Object::Object(const Object&) : std::enable_shared_from_this<Object>(), instanceId_(gNextInstanceId++) {}
}  // namespace eng
