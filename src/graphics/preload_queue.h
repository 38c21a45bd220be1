#pragma once

// The background loading of pictures, owned by the renderer. The three loader threads
// start when the queue is made and are stopped and joined when it is deleted. The threads
// and their queues come with the pictures; until then the queue marks the points at which
// the renderer starts and stops them.
class TPreloadQueue {};
