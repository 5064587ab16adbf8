#pragma once

namespace hv::kit {

// Screen readers name a kit button by the text of its label (the kit's texts and labels inside it, in
// order), unless the caller gave the button a name of its own; an image-only label is named by the name its
// caller gave the image, or else by the button's tool tip. The press action clicks the button. Installed
// once, by the first kit button made.
void installButtonAccessibility();

}  // namespace hv::kit
