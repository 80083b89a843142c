// JSON as the dump writes and reads it, and the comparison of two dump lines.
#include "harness/Replay.h"

#include "engine/Input.h"
#include "engine/Random.h"
#include "options/Options.h"
#include "sprites/Ball.h"
#include "sprites/Block.h"
#include "sprites/Bomb.h"
#include "sprites/Bonus.h"
#include "sprites/Boss.h"
#include "sprites/Guns.h"
#include "sprites/Laser.h"
#include "sprites/Player.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <sys/stat.h>
