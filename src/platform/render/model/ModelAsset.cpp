/*
 * Walks a '/' path down the node tree, taking the first child that matches each name and returning
 * null once a step finds none.
 */
#include "platform/render/model/ModelAsset.h"

namespace crumple::platform {

const ModelNode* ModelNode::Find(std::string_view path) const {
    const ModelNode* node = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        const ModelNode* next = nullptr;
        for (const ModelNode& child : node->children) {
            if (child.name == step) {
                next = &child;
                break;
            }
        }
        if (!next)
            return nullptr;
        node = next;
        // "Wheels/FL" leaves "FL", then an empty path, which ends the loop.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return node;
}

}  // namespace crumple::platform
