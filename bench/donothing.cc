// The least a process can cost: a static program that does nothing, the floor of start-up times.
int main()
{
    return 0;
}
