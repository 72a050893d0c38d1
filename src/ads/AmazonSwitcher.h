#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::ads {

/// Shows its object only in the build for the matching store: with `isAmazon` on the Amazon
/// market's, without it on the others (and when the run has no ad manager).
class AmazonSwitcher : public platform::Component {
public:
    bool isAmazon = false;

    void OnStart() override;

    static void DescribeFields(platform::FieldList<AmazonSwitcher>& fields);
};

}  // namespace crumple::ads
