// A controller that changes the schedule behind the edit path's back.
void Shortcut::apply()
{
    m_state.history.clear();
}
