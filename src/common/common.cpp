// Shared routines of the program live in this folder, one header per topic.
namespace qv {
}
